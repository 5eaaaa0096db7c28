/*
 * Tests shell::Router, which takes a plug-in list and parsed grants, checks each Request against
 * the ACL, and parses any raw body text. It then finds the plug-in's handler and turns the
 * handler's result or exception into a Response. Bridges builds handlers that either echo what
 * reached them or fail in set ways, and each handler bumps one shared counter, so a case can
 * assert whether a call got past the checks. Later tests cover split_command, answers from worker
 * threads that blocked handlers do not starve, answering queued calls on destruction, and shutdown
 * running each on-exit hook once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

#include "shell/core/router.hpp"
#include "src/capabilities.hpp"

namespace {

using nlohmann::json;

// Unlike grants_test's cached copy, this parses the grants afresh on every call.
shell::Grants app_grants() { return shell::parse_grants(std::string(app_capabilities_json())); }

shell::Request request(const std::string& command, const std::string& window = "main",
                       bool local = true) {
  shell::Request r;
  r.command = command;
  // The window name doubles as the webview label.
  r.caller = {window, window, local};
  return r;
}

// Bridges whose handlers report what reached them, fail on demand, and count
// every call so a refused command can be shown to have reached none.
struct Bridges {
  // Held by shared_ptr so the handler copies the router keeps after plugins() returns still add to
  // the same counter the test reads.
  std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

  std::vector<shell::Plugin> plugins() const {
    // The count rises before the wrapped handler runs, so a handler that throws still counts as
    // reached.
    auto counted = [calls = calls](shell::Handler h) {
      return [calls, h](const shell::Request& r) {
        ++*calls;
        return h(r);
      };
    };
    auto echo = [](const shell::Request& r) {
      return shell::Response::json(
          {{"plugin", r.plugin}, {"name", r.name}, {"scope", r.scope}, {"args", r.args}});
    };
    shell::Plugin sql{"sql", "", {{"select", counted(echo)}}, {}, {}};
    shell::Plugin dialog{"dialog", "", {}, {}, {}};
    // A file name the system gave in another encoding than UTF-8.
    dialog.commands["open"] = counted(
        [](const shell::Request&) { return shell::Response::json(std::string("/tmp/\xff.xlsx")); });
    // Throws an int, not a std::exception, so the router must catch any thrown type.
    dialog.commands["message"] = counted([](const shell::Request&) -> shell::Response { throw 7; });
    dialog.commands["save"] =
        counted([](const shell::Request&) -> shell::Response { throw std::runtime_error(""); });
    shell::Plugin fs{"fs", "", {}, {}, {}};
    fs.commands["write_file"] = counted(
        [](const shell::Request&) -> shell::Response { throw std::runtime_error("disk full"); });
    fs.commands["remove"] = counted(echo);  // implemented, but not granted
    fs.commands["copy_file"] = counted(echo);
    fs.commands["read_file"] = counted(echo);
    shell::Plugin opener{"opener", "", {{"open_url", counted(echo)}}, {}, {}};
    return {sql, dialog, fs, opener};
  }
};

struct CallCase {
  const char* what;
  shell::Request request;
  bool ok;
  std::string body;  // exact text, or for JSON answers the expected members
  bool reaches_bridge;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.what << ": " << c.request.command; }

class RouterCall : public testing::TestWithParam<CallCase> {};

TEST_P(RouterCall, AnswersEveryCallWithAValueOrAnErrorText) {
  const auto& c = GetParam();
  Bridges bridges;
  shell::Router router(bridges.plugins(), app_grants());
  const auto response = router.call(c.request);
  EXPECT_EQ(response.ok, c.ok);
  if (response.ok) {
    EXPECT_EQ(response.content_type, "application/json");
    // JSON answers are compared after parsing, so member order in the expected text does not
    // matter.
    EXPECT_EQ(json::parse(response.body), json::parse(c.body));
  } else {
    EXPECT_EQ(response.content_type, "text/plain");
    EXPECT_EQ(response.body, c.body);
  }
  // Exactly one handler runs when a call gets through, and none runs on a refusal, including a
  // granted call whose body fails to parse.
  EXPECT_EQ(*bridges.calls, c.reaches_bridge ? 1 : 0);
}

shell::Request with_args(shell::Request r, json args) {
  r.args = std::move(args);
  return r;
}

// As the channels hand it over: the body still unparsed.
shell::Request with_text(shell::Request r, std::string text) {
  r.args_text = std::move(text);
  return r;
}

// Not granted with a malformed body gives the ACL text, so the ACL check comes before parsing. A
// bridge without a global scope receives null, a call without a body gets {}, and an empty or
// non-standard exception becomes a "command ... failed" text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterCall,
    testing::Values(
        CallCase{"granted", with_args(request("plugin:sql|select"), {{"db", "x"}}), true,
                 R"({"plugin":"sql","name":"select","scope":null,"args":{"db":"x"}})", true},
        CallCase{"body text parsed for the bridge",
                 with_text(request("plugin:sql|select"), R"({"db":"x"})"), true,
                 R"({"plugin":"sql","name":"select","scope":null,"args":{"db":"x"}})", true},
        CallCase{"not granted, malformed body", with_text(request("plugin:fs|remove"), "{nope"),
                 false, "Command plugin:fs|remove not allowed by ACL", false},
        CallCase{"granted, malformed body", with_text(request("plugin:sql|select"), "{nope"), false,
                 "请求体不是有效的 JSON：第 1 行第 3 列有意外的字符“o”", false},
        CallCase{
            "granted, nested too deep",
            with_text(request("plugin:sql|select"), std::string(65, '[') + std::string(65, ']')),
            false, "请求体嵌套超过 64 层（第 1 行第 65 列）", false},
        CallCase{"answer not UTF-8", request("plugin:dialog|open"), false,
                 "command plugin:dialog|open failed: its answer holds text that is not valid UTF-8",
                 true},
        CallCase{"hands the bridge its global scope", request("plugin:opener|open_url"), true,
                 R"({"plugin":"opener","name":"open_url","args":{},"scope":{"allow":[
                   {"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}],
                   "deny":[]}})",
                 true},
        CallCase{"empty fs scope", request("plugin:fs|read_file"), true,
                 R"({"plugin":"fs","name":"read_file","args":{},
                   "scope":{"allow":[],"deny":[]}})",
                 true},
        CallCase{"not granted", request("plugin:fs|remove"), false,
                 "Command plugin:fs|remove not allowed by ACL", false},
        CallCase{"not granted", request("plugin:fs|copy_file"), false,
                 "Command plugin:fs|copy_file not allowed by ACL", false},
        CallCase{"not granted, no bridge", request("plugin:window|close"), false,
                 "Command plugin:window|close not allowed by ACL", false},
        CallCase{"other window", request("plugin:sql|select", "settings"), false,
                 "Command plugin:sql|select not allowed by ACL", false},
        CallCase{"remote page", request("plugin:sql|select", "main", false), false,
                 "Command plugin:sql|select not allowed by ACL", false},
        CallCase{"malformed name", request("sql.select"), false,
                 "Command sql.select not allowed by ACL", false},
        CallCase{"granted, bridge lacks it", request("plugin:fs|exists"), false,
                 "command plugin:fs|exists is not implemented by this shell", false},
        CallCase{"granted, no such bridge", request("plugin:window|title"), false,
                 "command plugin:window|title is not implemented by this shell", false},
        CallCase{"handler throws", request("plugin:fs|write_file"), false, "disk full", true},
        CallCase{"handler throws empty text", request("plugin:dialog|save"), false,
                 "command plugin:dialog|save failed", true},
        CallCase{"handler throws non-exception", request("plugin:dialog|message"), false,
                 "command plugin:dialog|message failed", true}));

struct SplitCase {
  const char* command;
  bool ok;
  const char* plugin;
  const char* name;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.command << '"'; }

class SplitCommand : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommand, SplitsOnlyWellFormedNames) {
  const auto& c = GetParam();
  std::string plugin = "?", name = "?";
  // Both outputs start as "?" so that a wrongly reported split shows up; their values are not
  // checked when the split fails.
  EXPECT_EQ(shell::split_command(c.command, plugin, name), c.ok);
  if (c.ok) {
    EXPECT_EQ(plugin, c.plugin);
    EXPECT_EQ(name, c.name);
  }
}

// Only names of the form "plugin:" + name + '|' + command split, with exactly one '|' and neither
// side empty.
INSTANTIATE_TEST_SUITE_P(Cases, SplitCommand,
                         testing::Values(SplitCase{"plugin:sql|select", true, "sql", "select"},
                                         SplitCase{"plugin:fs|read_text_file_lines_next", true,
                                                   "fs", "read_text_file_lines_next"},
                                         SplitCase{"plugin:sql", false, "", ""},
                                         SplitCase{"plugin:|select", false, "", ""},
                                         SplitCase{"plugin:sql|", false, "", ""},
                                         SplitCase{"plugin:a|b|c", false, "", ""},
                                         SplitCase{"sql|select", false, "", ""},
                                         SplitCase{"", false, "", ""}));

constexpr auto kHang = std::chrono::seconds(60);  // only guards against a hang

TEST(RouterDispatch, AnswersOnAWorkerThread) {
  Bridges bridges;
  shell::Router router(bridges.plugins(), app_grants());
  std::promise<std::pair<shell::Response, std::thread::id>> answered;
  // fs|remove is refused by the ACL, so no handler runs, yet the callback still runs on a thread
  // other than the test's.
  router.dispatch(request("plugin:fs|remove"), [&](shell::Response r) {
    answered.set_value({std::move(r), std::this_thread::get_id()});
  });
  auto future = answered.get_future();
  ASSERT_EQ(future.wait_for(kHang), std::future_status::ready);
  const auto [response, thread] = future.get();
  EXPECT_EQ(response.body, "Command plugin:fs|remove not allowed by ACL");
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(RouterDispatch, BlockedHandlersDoNotStarveLaterCalls) {
  // Each handler waits until all of them run at once: a fixed pool smaller
  // than the number of calls would never get there.
  constexpr int kCalls = 12;
  std::latch all_running(kCalls);
  shell::Plugin sql{"sql", "", {}, {}, {}};
  sql.commands["select"] = [&](const shell::Request&) {
    all_running.arrive_and_wait();
    return shell::Response::json(nullptr);
  };
  shell::Router router({sql}, app_grants(), 2);
  std::atomic<int> answered{0};
  std::promise<void> all_answered;
  for (int i = 0; i < kCalls; ++i) {
    router.dispatch(request("plugin:sql|select"), [&](shell::Response r) {
      EXPECT_TRUE(r.ok);
      // Only the twelfth increment equals kCalls, so set_value runs once.
      if (++answered == kCalls) all_answered.set_value();
    });
  }
  ASSERT_EQ(all_answered.get_future().wait_for(kHang), std::future_status::ready);
}

TEST(RouterDispatch, ThrowingCallbackLeavesWorkersServing) {
  Bridges bridges;
  // With a single worker, the second answer arriving shows that the exception thrown from the
  // first callback did not stop it from serving.
  shell::Router router(bridges.plugins(), app_grants(), 1);
  router.dispatch(request("plugin:sql|select"),
                  [](shell::Response) { throw std::runtime_error("caller broke"); });
  std::promise<shell::Response> second;
  router.dispatch(request("plugin:sql|select"),
                  [&](shell::Response r) { second.set_value(std::move(r)); });
  auto future = second.get_future();
  ASSERT_EQ(future.wait_for(kHang), std::future_status::ready);
  EXPECT_TRUE(future.get().ok);
}

TEST(RouterDispatch, DestructionAnswersEveryQueuedCall) {
  std::atomic<int> answered{0};
  {
    Bridges bridges;
    shell::Router router(bridges.plugins(), app_grants(), 1);
    for (int i = 0; i < 50; ++i) {
      router.dispatch(request("plugin:sql|select"), [&](shell::Response) { ++answered; });
    }
  }
  EXPECT_EQ(answered, 50);
}

TEST(RouterShutdown, RunsEachOnExitOnceEvenWhenOneThrows) {
  int sql_closed = 0, fs_closed = 0;
  shell::Plugin sql{"sql", "", {}, {}, [&] {
                      ++sql_closed;
                      throw std::runtime_error("close failed");
                    }};
  shell::Plugin fs{"fs", "", {}, {}, [&] { ++fs_closed; }};
  shell::Router router({sql, fs}, app_grants());
  // The second shutdown runs no hook again, and the hook that throws does not stop the other
  // plug-in's hook from running.
  router.shutdown();
  router.shutdown();
  EXPECT_EQ(sql_closed, 1);
  EXPECT_EQ(fs_closed, 1);
}

}  // namespace
