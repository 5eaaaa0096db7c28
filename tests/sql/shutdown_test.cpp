// The bridge's close at exit while statements run that would never end: the
// window must be able to close, so they are stopped, each call answers an
// error, a write in progress leaves nothing and the write-ahead log goes back
// into the file with the last connection.
#include <chrono>
#include <future>
#include <thread>

#include "support.hpp"

namespace sqltest {
namespace {

constexpr const char* kEndless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";

// True once another connection finds the file locked for writing.
bool write_lock_taken(const std::filesystem::path& file) {
  Inspector probe(file);
  try {
    probe.exec("BEGIN IMMEDIATE; ROLLBACK");
    return false;
  } catch (const std::runtime_error&) {
    return true;
  }
}

TEST(Shutdown, ExitStopsStatementsThatNeverEndAndLeavesTheFileWhole) {
  TempConfigHome home;
  shell::Plugin sql = app_sql_plugin();
  ASSERT_TRUE(load(sql).ok);
  ASSERT_TRUE(execute(sql, "CREATE TABLE endless (n INTEGER)").ok);

  auto writer = std::async(std::launch::async, [&] {
    return execute(sql, std::string(kEndless) + "INSERT INTO endless SELECT n FROM r");
  });
  while (!write_lock_taken(home.db_file()))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<std::future<shell::Response>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(std::async(std::launch::async, [&] {
      return select(sql, std::string(kEndless) + "SELECT count(*) AS n FROM r");
    }));
  }

  sql.on_exit();
  EXPECT_EQ(writer.get().body, "error returned from database: (code: 9) interrupted");
  // Each reader was stopped, or came too late to start.
  for (auto& reader : readers) EXPECT_FALSE(reader.get().ok);

  const auto wal = std::filesystem::path(home.db_file().string() + "-wal");
  EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
  Inspector after(home.db_file());
  EXPECT_EQ(after.integer("SELECT count(*) FROM endless"), 0);
  EXPECT_EQ(after.text("PRAGMA integrity_check"), "ok");
}

TEST(Shutdown, NoLoadOpensTheDatabaseAgainAfterExit) {
  TempConfigHome home;
  shell::Plugin sql = app_sql_plugin();
  ASSERT_TRUE(load(sql).ok);
  sql.on_exit();
  const shell::Response answer = load(sql);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "应用正在退出，数据库已关闭");
}

}  // namespace
}  // namespace sqltest
