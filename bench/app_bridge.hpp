// The SQL bridge with the application's migration list, after its first load
// of the page's URL (which migrates a new file under XDG_CONFIG_HOME).
#pragma once

#include <stdexcept>

#include "bench/list_query.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

inline shell::Plugin loaded_app_bridge() {
  shell::Plugin sql = shell::SqlBuilder().add_migrations(kUrl, app_migrations()).build();
  shell::AppConfig config;
  config.identifier = "com.kelvo.quel-brin";
  sql.setup(config);
  shell::Request load;
  load.name = "load";
  load.args = {{"db", kUrl}};
  if (const shell::Response loaded = sql.commands.at("load")(load); !loaded.ok)
    throw std::runtime_error(loaded.body);
  return sql;
}
