/*
 * Tests startup. build_context_on_thread runs the context builder on a separate, named thread with
 * a set stack size and hands the finished context back to the caller. start_routine turns a thrown
 * fatal error into one stderr line per thread and exit code 101. Failures that end the process run
 * as death tests in a child. app_builder registers its plugins in a fixed order. The last test
 * shows that a path allowed by one builder's save dialog is refused by a builder that never showed
 * that dialog.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <stdexcept>

#include "shell/plugins/dialog/backend.hpp"
#include "shell/plugins/opener/backend.hpp"
#include "src/app_builder.hpp"
#include "src/application_context.hpp"
#include "src/context_thread.hpp"
#include "src/fatal.hpp"

namespace {

// What the context thread's body sees of its own thread.
struct ThreadFacts {
  std::string name;
  std::size_t stack_size = 0;
  pthread_t self{};
};

// Collects the current thread's name, stack size and handle. stack_size stays 0 if
// pthread_getattr_np fails, so the stack check then fails instead of reading garbage.
ThreadFacts this_thread() {
  ThreadFacts facts;
  // Linux thread names fit in 16 bytes including the terminator, and pthread_getname_np needs a
  // buffer at least that large.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  facts.name = name;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &facts.stack_size);
    pthread_attr_destroy(&attr);
  }
  facts.self = pthread_self();
  return facts;
}

TEST(ContextThread, BuildsOnANamedThreadWithAn8MiBStack) {
  ThreadFacts seen;
  // The lambda records facts from inside the context thread, then delegates to the normal body, so
  // the returned context is still the ordinary one.
  const auto context = build_context_on_thread(shell::embedded_assets(), [&](shell::AssetTable a) {
    seen = this_thread();
    return context_thread_body(std::move(a));
  });
  EXPECT_EQ(seen.name, kContextThreadName);
  EXPECT_EQ(seen.stack_size, 8u * 1024 * 1024);
  // pthread_equal is false only if the body ran on a thread other than the test's own.
  EXPECT_FALSE(pthread_equal(seen.self, pthread_self()));
  EXPECT_EQ(context.config.windows.at(0).title, "Halvorn");
  EXPECT_EQ(context.assets.files.size(), shell::embedded_assets().files.size());
}

TEST(ContextThread, MovesTheAssetTableIntoTheContext) {
  static const std::uint8_t bytes[] = {1, 2, 3};
  shell::AssetTable table;
  table.files["/only.html"] = std::span(bytes);
  table.script_hash = "'sha256-x'";
  // The table is moved in; the check below compares the span's data pointer with bytes, so the
  // context refers to the same static array rather than to copied data.
  const auto context = build_context_on_thread(std::move(table));
  ASSERT_EQ(context.assets.files.size(), 1u);
  EXPECT_EQ(context.assets.files.at("/only.html").data(), bytes);
  EXPECT_EQ(context.assets.script_hash, "'sha256-x'");
}

// The failure paths end the process, so each runs in a child (death test).
using StartupDeathTest = testing::Test;

TEST_F(StartupDeathTest, FailedContextBuildExits101WithBothReports) {
  // The "threadsafe" style re-runs the test binary in the child instead of forking a process that
  // already holds other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The version "0.1" has no patch part, so parse_semver throws on the context thread. The
  // expected text holds that thread's report followed by the main thread's report, and the
  // trailing "\n$" allows nothing after them.
  EXPECT_EXIT(std::exit(start_routine([] {
                build_context_on_thread({}, [](shell::AssetTable a) {
                  return build_application_context(std::move(a), {"0.1", "http://localhost:1420"});
                });
              })),
              testing::ExitedWithCode(101),
              "fatal error in thread 'app-context': invalid semantic version \"0.1\".*\n"
              "fatal error in thread 'main': failed to create the generated application "
              "context\n$");
}

TEST_F(StartupDeathTest, BadDevelopmentAddressExits101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(start_routine([] {
                build_context_on_thread({}, [](shell::AssetTable a) {
                  // "localhost" has no scheme, so parse_url rejects it, as url_test.cpp also
                  // checks.
                  return build_application_context(std::move(a), {"0.1.0", "localhost"});
                });
              })),
              testing::ExitedWithCode(101), "'app-context': invalid URL \"localhost\"");
}

TEST_F(StartupDeathTest, UncreatableThreadExits101WithTheSystemError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No system maps a stack of 2^60 bytes.
  EXPECT_EXIT(std::exit(start_routine(
                  [] { build_context_on_thread({}, context_thread_body, std::size_t{1} << 60); })),
              testing::ExitedWithCode(101),
              "fatal error in thread 'main': unable to create thread with 8MiB stack: "
              ".+ \\(os error [0-9]+\\)\n$");
}

TEST(StartRoutine, ReturnsZeroWhenTheBodyReturns) {
  EXPECT_EQ(start_routine([] {}), 0);
}

TEST(StartRoutine, ReportsAndReturns101OnFailure) {
  // Captures stderr so the whole report, newline included, can be compared exactly.
  testing::internal::CaptureStderr();
  const int code =
      start_routine([] { throw FatalError("error while running the application: no display"); });
  EXPECT_EQ(code, 101);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fatal error in thread 'main': error while running the application: no display\n");
}

// A dialog backend that needs no display: every message is answered "Ok" and every save dialog is
// cancelled.
class NoDialogs : public shell::DialogBackend {
 public:
  std::string message(const shell::MessageRequest&) override { return "Ok"; }
  std::optional<std::string> save(const shell::SaveRequest&) override { return std::nullopt; }
};

// An opener backend that returns nullopt for every URL.
class NoOpener : public shell::OpenerBackend {
 public:
  std::optional<std::string> open_url(const std::string&) override { return std::nullopt; }
};

TEST(AppBuilder, RegistersTheFourBridgesInOrderWithTheirPageScripts) {
  // The order checked here fixes the indices used below: 1 is dialog and 2 is fs.
  const auto builder = app_builder(std::make_shared<NoDialogs>(), std::make_shared<NoOpener>());
  const auto& plugins = builder.plugins();
  ASSERT_EQ(plugins.size(), 4u);
  EXPECT_EQ(plugins[0].name, "sql");
  EXPECT_EQ(plugins[1].name, "dialog");
  EXPECT_EQ(plugins[2].name, "fs");
  EXPECT_EQ(plugins[3].name, "opener");
  EXPECT_FALSE(plugins[1].page_script.empty()) << "alert/confirm script";
  EXPECT_TRUE(plugins[2].page_script.empty());
  EXPECT_FALSE(plugins[3].page_script.empty()) << "links switched on";
  // count() is nonzero only if the sql plugin registered that command name.
  for (const char* command : {"load", "select", "execute", "close"}) {
    EXPECT_TRUE(plugins[0].commands.count(command)) << command;
  }
}

// Answers every save dialog with one path.
class ChoosingDialogs : public NoDialogs {
 public:
  // Keeps the one path that every later save dialog answers with.
  explicit ChoosingDialogs(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> save(const shell::SaveRequest&) override { return path_; }

 private:
  std::string path_;
};

// Looks up the plugin by index and the command by name with at(), so a wrong index or name throws
// std::out_of_range instead of reading past the end.
shell::Response run(const shell::Builder& builder, std::size_t plugin, const char* command,
                    shell::Request request) {
  return builder.plugins().at(plugin).commands.at(command)(request);
}

// Builds a write of the single byte 'x' to path; has_bytes must be set for the bytes to count, and
// options is given as the text "undefined".
shell::Request write_request(const std::string& path) {
  shell::Request request;
  request.has_bytes = true;
  request.bytes = {'x'};
  request.headers = {{"path", path}, {"options", "undefined"}};
  return request;
}

TEST(AppBuilder, TheFileWriteReachesWhatItsOwnSaveDialogAllowedAndNothingOfAnotherRun) {
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
  // literal.
  char pattern[] = "/tmp/qb-builder-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::string file = (dir / "a.xlsx").string();
  const auto app =
      app_builder(std::make_shared<ChoosingDialogs>(file), std::make_shared<NoOpener>());
  const auto next_run = app_builder(std::make_shared<NoDialogs>(), std::make_shared<NoOpener>());
  shell::Request save;
  // The save dialog answers with file, which lets app's fs plugin write to that path.
  save.args = {{"options", {{"defaultPath", "a.xlsx"}}}};
  ASSERT_TRUE(run(app, 1, "save", save).ok);

  // A successful write answers with the JSON body "null".
  EXPECT_EQ(run(app, 2, "write_file", write_request(file)).body, "null");
  // next_run never showed a save dialog, so the same write is refused with "forbidden path: " and
  // the path.
  EXPECT_EQ(run(next_run, 2, "write_file", write_request(file)).body, "forbidden path: " + file);
  // Deletes the temporary directory together with any file written into it.
  std::filesystem::remove_all(dir);
}

}  // namespace
