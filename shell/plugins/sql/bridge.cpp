#include "shell/plugins/sql/bridge.hpp"

#include <sqlite3.h>

#include <optional>
#include <system_error>

#include "shell/plugins/sql/binding.hpp"
#include "shell/plugins/sql/data_dir.hpp"
#include "shell/plugins/sql/migrator.hpp"
#include "shell/plugins/sql/row_writer.hpp"
#include "shell/plugins/sql/sql_error.hpp"
#include "shell/plugins/sql/statement.hpp"

namespace shell::sql {

namespace {

constexpr const char* kClosedText = "应用正在退出，数据库已关闭";
// How long the exit waits for interrupted statements to give their
// connections back.
constexpr auto kExitWait = std::chrono::milliseconds(1500);

// A pool connection never creates the file. A file the engine can only read
// or that is no database fails here, before any migration touches it.
std::unique_ptr<Connection> connect_existing(const std::filesystem::path& file) {
  auto connection = std::make_unique<Connection>(file, Connection::Mode::open_existing);
  connection->exec("SELECT count(*) FROM sqlite_schema");
  if (sqlite3_db_readonly(connection->handle(), "main") == 1) {
    throw engine_error(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY));
  }
  return connection;
}

// Overlapping first loads would otherwise both switch the new file to WAL,
// and one of them would find it locked by the other.
std::mutex creation_mutex;

void create_database_file(const std::filesystem::path& file) {
  std::lock_guard lock(creation_mutex);
  std::error_code error;
  if (std::filesystem::exists(file, error) && !error) return;
  Connection creating(file, Connection::Mode::create);
}

}  // namespace

SqlBridge::SqlBridge(std::map<std::string, std::vector<Migration>> pending, PoolOptions options)
    : options_(options), pending_(std::move(pending)) {}

void SqlBridge::set_identifier(std::string identifier) {
  std::lock_guard lock(identifier_mutex_);
  identifier_ = std::move(identifier);
}

std::filesystem::path SqlBridge::database_file(const std::string& url) const {
  const auto colon = url.find(':');
  if (colon == std::string::npos || url.compare(0, colon, "sqlite") != 0) {
    throw SqlError("invalid connection url: " + url);
  }
  // A file directly inside the data directory, nowhere else.
  const std::string name = url.substr(colon + 1);
  const bool elsewhere = name.empty() || name == "." || name == ".." ||
                         name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
  if (elsewhere) throw SqlError("invalid connection url: " + url);
  std::string identifier;
  {
    std::lock_guard lock(identifier_mutex_);
    identifier = identifier_;
  }
  const auto config = user_config_dir();
  if (!config) throw SqlError("无法确定用户配置目录（HOME 未设置）");
  if (identifier.empty()) throw SqlError("数据库目录未设置：缺少应用标识");
  const std::filesystem::path dir = *config / identifier;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw SqlError("无法创建数据目录 " + dir.string() + "：" + error.message());
  return dir / name;
}

std::string SqlBridge::load(const std::string& url) {
  const std::filesystem::path file = database_file(url);
  create_database_file(file);
  std::shared_ptr<Pool> pool = open_pool(file);
  {
    std::lock_guard registry(registry_mutex_);
    const auto entry = pending_.find(url);
    if (entry != pending_.end()) {
      const std::vector<Migration> migrations = std::move(entry->second);
      pending_.erase(entry);
      try {
        run_migrations(*pool, migrations);
      } catch (...) {
        pool->close();
        throw;
      }
    }
  }
  // The pool replaced here is only let go, not closed: a statement that
  // already took it from pool_for may still be waiting for a connection.
  // Its connections close with its last user.
  std::shared_ptr<Pool> replaced;
  {
    std::lock_guard lock(pools_mutex_);
    if (closed_) throw SqlError(kClosedText);
    replaced = std::exchange(pools_[url], pool);
  }
  return url;
}

std::shared_ptr<Pool> SqlBridge::open_pool(const std::filesystem::path& file) {
  std::shared_ptr<Pool> pool = Pool::open([file] { return connect_existing(file); }, options_);
  std::lock_guard lock(pools_mutex_);
  if (closed_) {
    pool->close();
    throw SqlError(kClosedText);
  }
  std::erase_if(opened_, [](const auto& opened) { return opened.first.expired(); });
  opened_.emplace_back(pool, file);
  return pool;
}

std::shared_ptr<Pool> SqlBridge::pool_for(const std::string& url) const {
  std::lock_guard lock(pools_mutex_);
  const auto found = pools_.find(url);
  if (found == pools_.end()) throw SqlError("database " + url + " not loaded");
  return found->second;
}

std::string SqlBridge::select(const std::string& url, const std::string& query,
                              const nlohmann::json& values) {
  const std::shared_ptr<Pool> pool = pool_for(url);
  const Pool::Lease connection = pool->acquire();
  Statement statement(connection->handle(), query);
  bind_values(statement, values);
  std::string answer = select_rows_json(statement, answer_sizes_.expected(query));
  answer_sizes_.remember(query, answer.size());
  return answer;
}

ExecuteResult SqlBridge::execute(const std::string& url, const std::string& query,
                                 const nlohmann::json& values) {
  const std::shared_ptr<Pool> pool = pool_for(url);
  const Pool::Lease connection = pool->acquire();
  Statement statement(connection->handle(), query);
  bind_values(statement, values);
  sqlite3* db = connection->handle();
  const sqlite3_int64 changed_before = sqlite3_total_changes64(db);
  while (statement.step()) {
  }
  // The engine's count belongs to the connection's last INSERT, UPDATE or
  // DELETE; a statement that changed nothing would otherwise repeat it.
  const bool changed = sqlite3_total_changes64(db) != changed_before;
  return ExecuteResult{changed ? sqlite3_changes64(db) : 0, sqlite3_last_insert_rowid(db)};
}

void SqlBridge::close(const std::string& url) {
  std::shared_ptr<Pool> pool;
  {
    std::lock_guard lock(pools_mutex_);
    const auto found = pools_.find(url);
    if (found == pools_.end()) throw SqlError("database " + url + " not loaded");
    pool = std::move(found->second);
    pools_.erase(found);
  }
  pool->close();
}

void SqlBridge::close_all() {
  std::map<std::string, std::shared_ptr<Pool>> kept;  // let go outside the lock
  std::vector<std::pair<std::shared_ptr<Pool>, std::filesystem::path>> pools;
  {
    std::lock_guard lock(pools_mutex_);
    closed_ = true;
    kept.swap(pools_);
    for (const auto& [opened, file] : opened_) {
      if (auto pool = opened.lock()) pools.emplace_back(std::move(pool), file);
    }
    opened_.clear();
  }
  const auto deadline = Pool::Clock::now() + kExitWait;
  for (auto& [pool, file] : pools) {
    pool->close();
    pool->interrupt();
  }
  for (auto& [pool, file] : pools) {
    // The last connection to close folds the write-ahead log back into the
    // file, but two closing at once may each leave that to the other: one
    // more, alone, does it.
    if (!pool->wait_closed(deadline)) continue;
    try {
      Connection last(file, Connection::Mode::open_existing);
      last.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const SqlError&) {
      // Gone, unreadable or busy elsewhere: the next start folds it.
    }
  }
}

}  // namespace shell::sql
