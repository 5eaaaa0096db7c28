// The SQL bridge's state and operations, free of the shell's request types:
// the pending-migration registry, the pools kept by URL, load, select,
// execute and close. Every operation blocks; failures throw SqlError whose
// text is the answer the page receives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/plugins/sql/migration.hpp"
#include "shell/plugins/sql/pool.hpp"
#include "shell/plugins/sql/row_writer.hpp"

namespace shell::sql {

struct ExecuteResult {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

class SqlBridge {
 public:
  SqlBridge(std::map<std::string, std::vector<Migration>> pending, PoolOptions options);

  // The application identifier names the data directory.
  void set_identifier(std::string identifier);

  // Opens the database of `url`, runs the migrations pending for exactly
  // that URL text and keeps the pool; answers the URL unchanged.
  std::string load(const std::string& url);

  // The JSON text of the list of row objects.
  std::string select(const std::string& url, const std::string& query,
                     const nlohmann::json& values);
  ExecuteResult execute(const std::string& url, const std::string& query,
                        const nlohmann::json& values);

  void close(const std::string& url);
  // At exit: closes every pool, also those replaced by a later load or still
  // in a load, stops their running statements and refuses later loads.
  void close_all();

 private:
  std::shared_ptr<Pool> pool_for(const std::string& url) const;
  std::filesystem::path database_file(const std::string& url) const;

  PoolOptions options_;
  mutable std::mutex identifier_mutex_;
  std::string identifier_;

  // Held for a whole migration run, so overlapping loads wait for it.
  std::mutex registry_mutex_;
  std::map<std::string, std::vector<Migration>> pending_;

  // Opens a pool for `load`, known to close_all until its last user is gone.
  std::shared_ptr<Pool> open_pool(const std::filesystem::path& file);

  mutable std::mutex pools_mutex_;
  std::map<std::string, std::shared_ptr<Pool>> pools_;
  std::vector<std::pair<std::weak_ptr<Pool>, std::filesystem::path>> opened_;
  bool closed_ = false;

  AnswerSizes answer_sizes_;
};

}  // namespace shell::sql
