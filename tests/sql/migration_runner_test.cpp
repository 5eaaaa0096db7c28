// What the bookkeeping table makes the next start do with a file that was
// migrated before: apply what is missing, refuse what no longer matches.
#include "src/migrations.hpp"
#include "support.hpp"

namespace sqltest {
namespace {

// Keeps the first count of the app's migrations, the list a file migrated earlier would have
// recorded; the count must not exceed the list's length.
std::vector<shell::Migration> first_versions(std::size_t count) {
  auto list = app_migrations();
  list.resize(count);
  return list;
}

class Restart : public testing::Test {
 protected:
  // A file as an earlier run of the program left it.
  void migrate_first(std::size_t count) {
    // Each call builds a fresh plugin, so nothing is remembered from an earlier load.
    ASSERT_TRUE(load(sql_plugin_with(first_versions(count))).ok);
  }

  // Checks that the load failed with plain text and returns the body so the caller can compare it
  // exactly.
  std::string load_failure(std::vector<shell::Migration> list) {
    const shell::Response answer = load(sql_plugin_with(std::move(list)));
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.content_type, "text/plain");
    return answer.body;
  }

  std::vector<std::string> versions() {
    return Inspector(home.db_file()).rows("SELECT version FROM _app_migrations ORDER BY version");
  }

  TempConfigHome home;
};

using Versions = std::vector<std::string>;

TEST_F(Restart, AppliesTheMissingVersionsAndRenamesZhangsanBack) {
  // After three versions, check 7 is given the name that migration 5 renames from, so the missing
  // versions must rename it back.
  migrate_first(3);
  Inspector(home.db_file()).exec("UPDATE checklists SET examiner = '张三' WHERE check_id = 7");
  const shell::Response answer = load(app_sql_plugin());
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(versions(), (Versions{"1", "2", "3", "4", "5"}));
  Inspector db(home.db_file());
  EXPECT_EQ(db.text("SELECT examiner FROM checklists WHERE check_id = 7"), "林越");
  EXPECT_EQ(db.text("SELECT name FROM examiners WHERE id = 1"), "林越");
}

TEST_F(Restart, MigrationFourFailingOnTheUniqueNameLeavesFourAndFiveUnrecorded) {
  migrate_first(3);
  // An examiner already holds the name that migration 4 renames to, so the rename hits the unique
  // index and fails with code 2067, SQLITE_CONSTRAINT_UNIQUE.
  Inspector(home.db_file()).exec("INSERT INTO examiners (name) VALUES ('张三')");
  EXPECT_EQ(load_failure(app_migrations()),
            "while executing migration 4: error returned from database: (code: 2067) "
            "UNIQUE constraint failed: examiners.name");
  // Neither version 4 nor version 5 is recorded, because the run stops at the first failing
  // migration.
  EXPECT_EQ(versions(), (Versions{"1", "2", "3"}));
  // The first statement of migration 4 was rolled back with the second.
  EXPECT_EQ(
      Inspector(home.db_file()).integer("SELECT count(*) FROM checklists WHERE examiner = '林越'"),
      9);
}

TEST_F(Restart, RefusesATextChangedByOneByte) {
  migrate_first(5);
  auto list = app_migrations();
  // Adds one space just before the last character, so version 3's recorded checksum no longer
  // matches.
  list[2].sql.insert(list[2].sql.size() - 1, " ");
  EXPECT_EQ(load_failure(list), "migration 3 was previously applied but has been modified");
}

TEST_F(Restart, AcceptsAChangedDescriptionAlone) {
  migrate_first(5);
  auto list = app_migrations();
  // The description is not part of the checksum, so changing it alone is accepted.
  list[2].description = "renamed";
  EXPECT_TRUE(load(sql_plugin_with(list)).ok);
}

TEST_F(Restart, KeepsWhatTheRunAppliedBeforeAModifiedText) {
  migrate_first(3);
  // Without its row, version 1 counts as not applied and is run again.
  Inspector(home.db_file()).exec("DELETE FROM _app_migrations WHERE version = 1");
  auto list = app_migrations();
  list[1].sql += " ";
  // Version 1 is applied again (its statements tolerate existing tables), then
  // version 2's checksum stops the run.
  EXPECT_EQ(load_failure(list), "migration 2 was previously applied but has been modified");
  // Version 1 is recorded once more and kept, even though the run then fails at version 2.
  EXPECT_EQ(versions(), (Versions{"1", "2", "3"}));
}

TEST_F(Restart, RefusesARecordedVersionMissingFromTheList) {
  migrate_first(3);
  Inspector(home.db_file())
      .exec(
          "INSERT INTO _app_migrations (version, description, success, checksum, execution_time) "
          "VALUES (6, 'from elsewhere', 1, x'00', 0), (9, 'later', 1, x'00', 0)");
  EXPECT_EQ(load_failure(app_migrations()),
            "migration 6 was previously applied but is missing in the resolved migrations");
  EXPECT_EQ(versions(), (Versions{"1", "2", "3", "6", "9"}));
}

TEST_F(Restart, RefusesAPartiallyAppliedRowEvenWhenChecksumsMatch) {
  migrate_first(5);
  // Both rows are flagged, and the lower version, 2, is the one reported.
  Inspector(home.db_file()).exec("UPDATE _app_migrations SET success = 0 WHERE version IN (4, 2)");
  EXPECT_EQ(load_failure(app_migrations()),
            "migration 2 is partially applied; fix and remove row from `_app_migrations` table");
}

TEST_F(Restart, RemovedBookkeepingTableRerunsAllFiveOverTheKeptRows) {
  migrate_first(5);
  // Drops the bookkeeping table after changing one row, so all five versions run again over the
  // data that is still there.
  Inspector(home.db_file())
      .exec("UPDATE examiners SET is_active = 0 WHERE id = 2; DROP TABLE _app_migrations");
  const shell::Response answer = load(app_sql_plugin());
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(versions(), (Versions{"1", "2", "3", "4", "5"}));
  Inspector db(home.db_file());
  EXPECT_EQ(db.rows("SELECT id, name, is_active FROM examiners ORDER BY id"),
            (Versions{"1|林越|1", "2|周晓禾|0", "3|陈墨|1", "4|赵青|1", "5|孙蕾|1"}));
  EXPECT_EQ(db.integer("SELECT count(*) FROM patients"), 8);
  EXPECT_EQ(db.integer("SELECT count(*) FROM checklists"), 48);
}

TEST_F(Restart, CheckRecordsForMissingPatientsFailMigrationThreeWhole) {
  migrate_first(2);
  // foreign_keys is turned off only on this connection, so patient 8 can be deleted while the
  // sample checklists still need it.
  Inspector(home.db_file())
      .exec("PRAGMA foreign_keys = OFF; DELETE FROM patients WHERE patient_id = 8");
  EXPECT_EQ(load_failure(app_migrations()),
            "while executing migration 3: error returned from database: (code: 787) "
            "FOREIGN KEY constraint failed");
  // Code 787 fails all of migration 3 together: none of its checklists remain and version 3 is not
  // recorded.
  EXPECT_EQ(Inspector(home.db_file()).integer("SELECT count(*) FROM checklists"), 0);
  EXPECT_EQ(versions(), (Versions{"1", "2"}));
}

TEST_F(Restart, BookkeepingTableOfAnotherShapeFailsTheRunnerBeforeAnyMigration) {
  std::filesystem::create_directories(home.data_dir());
  // The table has only a version column, so the runner's first query fails before any migration
  // and the patients table is never created.
  Inspector(home.db_file()).exec("CREATE TABLE _app_migrations (version BIGINT PRIMARY KEY)");
  EXPECT_EQ(
      load_failure(app_migrations()),
      "while executing migrations: error returned from database: (code: 1) no such column: success");
  EXPECT_EQ(Inspector(home.db_file())
                .integer("SELECT count(*) FROM sqlite_schema WHERE name = 'patients'"),
            0);
}

TEST_F(Restart, FailedRunIsNotRepeatedByLaterLoadsOfTheSameProcess) {
  migrate_first(3);
  Inspector(home.db_file()).exec("INSERT INTO examiners (name) VALUES ('张三')");
  const shell::Plugin sql = app_sql_plugin();
  EXPECT_FALSE(load(sql).ok);
  // The same plugin does not retry after a failed run: the later load answers ok and the versions
  // stay as they were.
  const shell::Response later = load(sql);
  EXPECT_TRUE(later.ok) << later.body;
  EXPECT_EQ(versions(), (Versions{"1", "2", "3"}));
}

}  // namespace
}  // namespace sqltest
