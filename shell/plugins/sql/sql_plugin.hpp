// The "sql" plug-in: load, select, execute and close over the SQL bridge.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/core/plugin.hpp"
#include "shell/plugins/sql/migration.hpp"
#include "shell/plugins/sql/pool.hpp"

namespace shell {

class SqlBuilder {
 public:
  // Registers the list under exactly this URL text; a second registration
  // under the same URL replaces the first.
  SqlBuilder& add_migrations(std::string url, std::vector<Migration> migrations);
  // Limits of every pool (the defaults are the application's).
  SqlBuilder& pool_options(sql::PoolOptions options);

  Plugin build();

 private:
  std::map<std::string, std::vector<Migration>> pending_;
  sql::PoolOptions options_;
};

}  // namespace shell
