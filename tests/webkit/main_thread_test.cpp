#include "shell/webkit/main_thread.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

using shell::gtk::ask_main_thread;

// Each test owns the gate; a loop of the default context stands in for GTK's.
class MainThreadHandoff : public testing::Test {
 protected:
  void SetUp() override { shell::gtk::open_main_thread_gate(); }
  void TearDown() override {
    shell::gtk::close_main_thread_gate();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  static std::future<std::optional<std::string>> ask_from_worker(
      std::atomic<std::thread::id>* ran_on) {
    return std::async(std::launch::async, [ran_on] {
      return ask_main_thread<std::string>([ran_on](std::function<void(std::string)> answer) {
        ran_on->store(std::this_thread::get_id());
        answer("Yes");
      });
    });
  }

  // Runs the main context until the worker has its answer.
  static void serve_until_ready(std::future<std::optional<std::string>>& answer) {
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      g_main_context_iteration(nullptr, FALSE);
      std::this_thread::yield();
    }
  }
};

TEST_F(MainThreadHandoff, RunsTheJobOnTheMainThreadAndHandsTheAnswerBack) {
  std::atomic<std::thread::id> ran_on{};
  auto answer = ask_from_worker(&ran_on);
  serve_until_ready(answer);
  EXPECT_EQ(answer.get(), std::optional<std::string>("Yes"));
  EXPECT_TRUE(ran_on.load() == std::this_thread::get_id());
}

TEST_F(MainThreadHandoff, ClosingTheGateReleasesAWorkerStillWaiting) {
  // The loop has ended: nothing will serve the job, yet the worker must not
  // hang (the router joins its workers at exit).
  std::atomic<std::thread::id> ran_on{};
  auto answer = ask_from_worker(&ran_on);
  // Queued means enlisted: the worker is now waiting.
  while (!g_main_context_pending(nullptr)) std::this_thread::yield();
  shell::gtk::close_main_thread_gate();
  EXPECT_EQ(answer.get(), std::nullopt);
  // The job queued before the close does not run the dialog later on.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(ran_on.load() == std::thread::id{});
}

TEST_F(MainThreadHandoff, AClosedGateAnswersNothingAtOnce) {
  shell::gtk::close_main_thread_gate();
  bool started = false;
  auto answer =
      ask_main_thread<std::string>([&](std::function<void(std::string)>) { started = true; });
  EXPECT_EQ(answer, std::nullopt);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_FALSE(started);
}

}  // namespace
