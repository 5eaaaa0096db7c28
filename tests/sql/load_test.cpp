// Loading "sqlite:quel_brin.db": file creation, the first migration run, and
// what later loads in the same or a new process do.
#include <chrono>
#include <latch>
#include <thread>

#include "shell/plugins/sql/sha384.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"
#include "support.hpp"

namespace sqltest {
namespace {

class Load : public testing::Test {
 protected:
  TempConfigHome home;
};

TEST_F(Load, FirstStartCreatesTheFileWithSampleRowsAndFiveBookkeepingRows) {
  // The data directory must be absent at the start, so this test also covers creating it.
  ASSERT_FALSE(std::filesystem::exists(home.data_dir()));
  const shell::Plugin sql = app_sql_plugin();
  const shell::Response answer = load(sql);
  ASSERT_TRUE(answer.ok) << answer.body;
  // A successful load answers with the URL as a JSON string.
  EXPECT_EQ(answer.body, "\"sqlite:quel_brin.db\"");
  ASSERT_TRUE(std::filesystem::is_regular_file(home.db_file()));

  Inspector db(home.db_file());
  // A file that load creates is set to WAL.
  EXPECT_EQ(db.text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(
      db.rows("SELECT id, name, is_active FROM examiners ORDER BY id"),
      (std::vector<std::string>{"1|林越|1", "2|周晓禾|1", "3|陈墨|1", "4|赵青|1", "5|孙蕾|1"}));
  EXPECT_EQ(db.text("SELECT group_concat(patient_id) FROM patients WHERE is_active = 1"),
            "1,2,3,4,5,6,7,8");
  EXPECT_EQ(
      db.text("SELECT count(*) || ',' || min(check_id) || ',' || max(check_id) FROM checklists"),
      "24,1,24");
  // Migrations 4 and 5 rename there and back: the sample names are unchanged.
  EXPECT_EQ(db.integer("SELECT count(*) FROM checklists WHERE examiner = '林越'"), 9);
  EXPECT_EQ(db.integer("SELECT count(*) FROM checklists WHERE examiner = '张三'"), 0);

  EXPECT_EQ(
      db.rows(
          "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('_app_migrations')"),
      (std::vector<std::string>{"version|BIGINT|0|NULL|1", "description|TEXT|1|NULL|0",
                                "installed_on|TIMESTAMP|1|CURRENT_TIMESTAMP|0",
                                "success|BOOLEAN|1|NULL|0", "checksum|BLOB|1|NULL|0",
                                "execution_time|BIGINT|1|NULL|0"}));
  const auto migrations = app_migrations();
  const auto rows = db.rows(
      "SELECT version, description, success, length(checksum), hex(checksum), execution_time >= 0, "
      "installed_on GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' "
      "FROM _app_migrations ORDER BY version");
  // There must be one bookkeeping row for each registered migration.
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The checksum is the SHA-384 of the migration text, 48 bytes long; it is upper-cased because
    // SQLite's hex() writes upper-case digits. For i = 0 the expected row is
    // "1|create_initial_tables|1|48|<HEX>|1|1", where the last two 1s come from the execution_time
    // and timestamp checks.
    std::string hex = shell::sql::to_hex(shell::sql::sha384(migrations[i].sql));
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(rows[i],
              std::to_string(i + 1) + "|" + migrations[i].description + "|1|48|" + hex + "|1|1");
  }

  // Runs through the same plugin right after its load, into the table that the sample data filled.
  const shell::Response insert =
      execute(sql,
              "INSERT INTO checklists (patient_id, check_date, examiner, created_at, updated_at) "
              "VALUES (?, ?, ?, ?, ?)",
              {1, "2026-05-01", "陈墨", "2026-05-01T08:00:00", "2026-05-01T08:00:00"});
  // The 25 follows the 24 sample check_ids, 1 to 24.
  EXPECT_EQ(insert.body, "[1,25]");
}

TEST_F(Load, SecondLoadInTheSameProcessAppliesNothing) {
  const shell::Plugin sql = app_sql_plugin();
  ASSERT_TRUE(load(sql).ok);
  // A row that would block any migration run shows whether one happens.
  Inspector(home.db_file()).exec("UPDATE _app_migrations SET success = 0 WHERE version = 3");
  // If a migration run happened, the success = 0 row would make it fail, so an ok answer shows
  // that none ran.
  const shell::Response again = load(sql);
  EXPECT_TRUE(again.ok) << again.body;
  EXPECT_EQ(again.body, "\"sqlite:quel_brin.db\"");
}

TEST_F(Load, RestartWithAnUpToDateFileAppliesNothing) {
  ASSERT_TRUE(load(app_sql_plugin()).ok);
  Inspector db(home.db_file());
  // The snapshot includes installed_on and execution_time, so any rewritten row would show up as a
  // difference.
  const auto before = db.rows("SELECT * FROM _app_migrations ORDER BY version");

  // A fresh plugin object has no memory of the earlier load, just as a new process would not.
  const shell::Plugin restarted = app_sql_plugin();
  const shell::Response answer = load(restarted);
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(db.rows("SELECT * FROM _app_migrations ORDER BY version"), before);
  // Still 24, so the sample inserts did not run a second time.
  EXPECT_EQ(db.integer("SELECT count(*) FROM checklists"), 24);
}

TEST_F(Load, OverlappingFirstLoadsRunTheMigrationsOnceAndAllAnswerAfterTheRun) {
  const shell::Plugin sql = app_sql_plugin();
  constexpr int kLoads = 5;
  // The latch releases all five threads at once, so their loads overlap.
  std::latch start(kLoads);
  std::vector<shell::Response> answers(kLoads);
  // -1 stays for a thread whose load failed, and -2 marks a select that failed after a successful
  // load.
  std::vector<std::int64_t> counts(kLoads, -1);
  {
    // The jthreads join at the end of this block, before any answer is checked.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kLoads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        answers[i] = load(sql);
        // Whoever answers first must already see the whole run.
        if (answers[i].ok) {
          const auto rows = select(sql, "SELECT count(*) AS n FROM _app_migrations");
          // The select body is a JSON array of row objects, and "n" is read from the first one.
          counts[i] = rows.ok ? nlohmann::json::parse(rows.body)[0]["n"].get<std::int64_t>() : -2;
        }
      });
    }
  }
  for (int i = 0; i < kLoads; ++i) {
    EXPECT_TRUE(answers[i].ok) << answers[i].body;
    EXPECT_EQ(answers[i].body, "\"sqlite:quel_brin.db\"");
    // Every thread sees all five rows as soon as its own load answers, so no load answers before
    // the single run has finished.
    EXPECT_EQ(counts[i], 5) << "load " << i;
  }
  Inspector db(home.db_file());
  // 24 checklists and 5 examiners show that the sample rows were inserted only once.
  EXPECT_EQ(db.integer("SELECT count(*) FROM checklists"), 24);
  EXPECT_EQ(db.integer("SELECT count(*) FROM examiners"), 5);
  EXPECT_EQ(db.text("PRAGMA journal_mode"), "wal");
}

// A later load replaces the pool while a statement of the page is still
// waiting for one of the old pool's connections: that statement must still run.
TEST_F(Load, StatementWaitingOnAReplacedPoolStillRuns) {
  // With a single connection in the pool, a second statement has to wait for the first one to
  // finish.
  shell::Plugin sql = shell::SqlBuilder()
                          .add_migrations(kUrl, app_migrations())
                          .pool_options(shell::sql::PoolOptions{.max_connections = 1})
                          .build();
  shell::AppConfig config;
  config.identifier = kIdentifier;
  // setup with the app identifier places the database under the temporary home, as
  // app_sql_plugin() does.
  sql.setup(config);
  ASSERT_TRUE(load(sql).ok);

  Inspector writer(home.db_file());
  // BEGIN IMMEDIATE takes the write lock outside the pool, so the UPDATE stays blocked inside its
  // busy timeout.
  writer.exec("BEGIN IMMEDIATE");
  shell::Response held, waiting;
  {
    // Holds the pool's one connection, busy on the writer's lock.
    std::jthread holder([&] { held = execute(sql, "UPDATE examiners SET is_active = 1"); });
    // The sleeps fix the order: the holder takes the connection, the waiter then queues on the old
    // pool, and only after that does load replace the pool.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::jthread waiter([&] { waiting = select(sql, "SELECT count(*) AS n FROM examiners"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(load(sql).ok);
    // Committing releases the lock, so the holder finishes and its connection returns to the old
    // pool, where the waiter is given it.
    writer.exec("COMMIT");
  }
  EXPECT_TRUE(held.ok) << held.body;
  EXPECT_TRUE(waiting.ok) << waiting.body;
  EXPECT_EQ(waiting.body, "[{\"n\":5}]");
}

TEST_F(Load, ExistingFileKeepsItsJournalMode) {
  std::filesystem::create_directories(home.data_dir());
  {
    Inspector db(home.db_file());
    // The pre-existing file is in DELETE mode and already contains a table that the migrations
    // know nothing about.
    db.exec("PRAGMA journal_mode = DELETE; CREATE TABLE keep (x)");
  }
  const shell::Response answer = load(app_sql_plugin());
  ASSERT_TRUE(answer.ok) << answer.body;
  Inspector db(home.db_file());
  // Load keeps the file's own journal mode but still runs the migrations over it, as the 8 sample
  // patients show.
  EXPECT_EQ(db.text("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(db.integer("SELECT count(*) FROM patients"), 8);
}

// Only the exact registered URL text carries the migrations.
class OtherUrl : public testing::TestWithParam<const char*> {
 protected:
  TempConfigHome home;
};

TEST_P(OtherUrl, AppliesNoMigrations) {
  const shell::Plugin sql = app_sql_plugin();
  const std::string url = GetParam();
  // The loaded URL is named by the same URL text that is passed to select below.
  const shell::Response answer = load(sql, url);
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, nlohmann::json(url).dump());
  const shell::Response tables =
      select(sql, "SELECT name FROM sqlite_schema", nlohmann::json::array(), url);
  EXPECT_EQ(tables.body, "[]");
  // The registered list is still waiting for its own URL.
  ASSERT_TRUE(load(sql).ok);
  EXPECT_EQ(select(sql, "SELECT count(*) AS n FROM patients").body, "[{\"n\":8}]");
}

// Names that differ from the registered one only in letter case still count as other URLs, because
// the match is on the exact text.
INSTANTIATE_TEST_SUITE_P(NotTheRegisteredText, OtherUrl,
                         testing::Values("sqlite:other.db", "sqlite:Quel_brin.db",
                                         "sqlite:quel_brin.DB"));

}  // namespace
}  // namespace sqltest
