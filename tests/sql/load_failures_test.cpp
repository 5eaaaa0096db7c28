// Loads that cannot go on: each fails with a text and leaves the file as it
// was, and the registered migrations wait for the next load.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support.hpp"

namespace sqltest {
namespace {

// Each parameter is a URL handed to load(); the fixture gives every case its own config home, so
// the later existence check sees only what this one load did.
class InvalidUrl : public testing::TestWithParam<const char*> {
 protected:
  TempConfigHome home;
};

TEST_P(InvalidUrl, IsRefusedBeforeAnythingIsCreated) {
  const shell::Response answer = load(app_sql_plugin(), GetParam());
  EXPECT_FALSE(answer.ok);
  // The refusal text ends with the URL exactly as given, so the empty-string case expects the
  // prefix with nothing after it.
  EXPECT_EQ(answer.body, std::string("invalid connection url: ") + GetParam());
  // No config directory exists afterwards, which shows the URL is checked before anything is
  // written to disk.
  EXPECT_FALSE(std::filesystem::exists(home.config()));
}

// Only the exact lower-case "sqlite:" prefix passes: a bare file name, an empty string, "SQLITE:",
// "sqlite3:" and other schemes are all refused.
INSTANTIATE_TEST_SUITE_P(SchemeOtherThanSqlite, InvalidUrl,
                         testing::Values("quel_brin.db", "", "SQLITE:quel_brin.db",
                                         "sqlite3:quel_brin.db", "mysql://localhost/quel_brin"));

// The name must be a file directly inside the data directory.
INSTANTIATE_TEST_SUITE_P(NameOutsideTheDataDirectory, InvalidUrl,
                         testing::Values("sqlite:../../x.db", "sqlite:../x.db",
                                         "sqlite:/nonexistent/x.db", "sqlite:sub/x.db",
                                         "sqlite:", "sqlite:.", "sqlite:..", "sqlite:x.db/"));

class LoadFailure : public testing::Test {
 protected:
  // Parent directories are created first so a file can be planted where the data directory does
  // not exist yet; binary mode keeps the bytes exact for the later byte-for-byte comparison.
  void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  TempConfigHome home;
};

TEST_F(LoadFailure, FileThatIsNotADatabaseFailsUntouchedAndKeepsTheMigrationsWaiting) {
  // These bytes carry no SQLite header, so opening the file fails with code 26, SQLITE_NOTADB.
  const std::string garbage(8192, 'x');
  write_file(home.db_file(), garbage);
  const shell::Plugin sql = app_sql_plugin();
  const shell::Response answer = load(sql);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "error returned from database: (code: 26) file is not a database");
  // The failed load must not have written anything into the file.
  EXPECT_EQ(file_bytes(home.db_file()), garbage);

  // The same plugin object then loads successfully and records all five versions, so the failed
  // load did not use up the registered migrations.
  std::filesystem::remove(home.db_file());
  ASSERT_TRUE(load(sql).ok);
  EXPECT_EQ(Inspector(home.db_file()).integer("SELECT count(*) FROM _app_migrations"), 5);
}

TEST_F(LoadFailure, DirectoryThatCannotBeCreatedGivesTheSystemText) {
  // A plain file at the config path makes creating the data directory beneath it fail with
  // ENOTDIR.
  write_file(home.config(), "a file where the directory should be");
  const shell::Plugin sql = app_sql_plugin();
  const shell::Response answer = load(sql);
  EXPECT_FALSE(answer.ok);
  // Only the fixed prefix, the data directory path and the full-width colon are pinned; after them
  // comes the operating system's own text.
  EXPECT_TRUE(answer.body.starts_with("无法创建数据目录 " + home.data_dir().string() + "："))
      << answer.body;
  EXPECT_NE(answer.body.find("Not a directory"), std::string::npos) << answer.body;

  // Once the blocking file is gone, the same plugin creates the directory and runs the migrations.
  std::filesystem::remove(home.config());
  ASSERT_TRUE(load(sql).ok);
  EXPECT_EQ(Inspector(home.db_file()).integer("SELECT count(*) FROM _app_migrations"), 5);
}

TEST_F(LoadFailure, DatabasePathThatIsADirectoryCannotBeOpened) {
  std::filesystem::create_directories(home.db_file());
  const shell::Response answer = load(app_sql_plugin());
  EXPECT_FALSE(answer.ok);
  // Only the prefix is checked; the numeric result code is not pinned.
  EXPECT_TRUE(answer.body.starts_with("error returned from database: (code: ")) << answer.body;
  // The directory that stands where the database file belongs is left in place.
  EXPECT_TRUE(std::filesystem::is_directory(home.db_file()));
}

// Runs `body` in a child process without root's right to write anything, so
// that file modes mean what they say. Answers what the body returned.
std::string run_unprivileged(const std::function<std::string()>& body) {
  // When the process is not root, file modes already apply, so the body runs here without forking.
  if (geteuid() != 0) return body();
  int channel[2];
  // "pipe failed" comes back in place of the body's text, which makes the caller's comparison
  // fail.
  if (pipe(channel) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The group is dropped before the user, because after setuid succeeds the process may no
    // longer change its group.
    std::string result =
        (setgid(65534) == 0 && setuid(65534) == 0) ? body() : std::string("cannot drop root");
    // _exit ends the child without running the exit handlers and static destructors it shares with
    // the parent.
    [[maybe_unused]] const auto written = write(channel[1], result.data(), result.size());
    _exit(0);
  }
  // The parent closes its write end so that read() reports end of file as soon as the child has
  // exited.
  close(channel[1]);
  std::string result;
  char buffer[512];
  ssize_t n;
  // Reads continue until end of file or an error; the buffer only limits each chunk, not the total
  // length.
  while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  // Reaps the child after its whole text has been read.
  waitpid(child, nullptr, 0);
  return result;
}

// Adds the journal mode as a parameter to the LoadFailure fixture.
class ReadOnlyFile : public LoadFailure, public testing::WithParamInterface<const char*> {};

TEST_P(ReadOnlyFile, FailsTheLoadWithoutMigratingAnything) {
  std::filesystem::create_directories(home.data_dir());
  {
    // Inspector is confined to a block so its connection is closed before the file's mode and
    // bytes are taken.
    Inspector(home.db_file())
        .exec(std::string("PRAGMA journal_mode = ") + GetParam() + "; CREATE TABLE keep (x)");
  }
  // Everyone may enter the directories; only the file is read-only.
  for (auto dir = home.data_dir(); dir != home.root().parent_path(); dir = dir.parent_path()) {
    chmod(dir.c_str(), 0777);
  }
  // Mode 0444 lets everyone read the file and no one write it.
  chmod(home.db_file().c_str(), 0444);
  const std::string before = file_bytes(home.db_file());

  // Only text crosses the pipe, so the Response is turned into one string that records both ok and
  // body.
  const std::string answer = run_unprivileged([] {
    const shell::Response r = load(app_sql_plugin());
    return std::string(r.ok ? "ok: " : "failed: ") + r.body;
  });
  // Code 8 is SQLITE_READONLY, and both journal modes must fail with the same text while leaving
  // the bytes unchanged.
  EXPECT_EQ(answer,
            "failed: error returned from database: (code: 8) attempt to write a readonly database");
  EXPECT_EQ(file_bytes(home.db_file()), before);
}

INSTANTIATE_TEST_SUITE_P(JournalModes, ReadOnlyFile, testing::Values("DELETE", "WAL"));

}  // namespace
}  // namespace sqltest
