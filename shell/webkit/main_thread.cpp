#include "shell/webkit/main_thread.hpp"

#include <glib.h>

#include <set>

namespace shell::gtk {
namespace {

struct Gate {
  std::mutex mutex;
  bool open = false;
  std::set<std::shared_ptr<detail::Waiter>> waiters;
};

Gate& gate() {
  static Gate g;
  return g;
}

gboolean run_job(gpointer data) {
  auto* job = static_cast<std::function<void()>*>(data);
  try {
    (*job)();
  } catch (...) {
    // A job that throws must not unwind through the C main loop.
  }
  return G_SOURCE_REMOVE;
}

void free_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void post_to_main(std::function<void()> job) {
  // g_idle_add, not g_main_context_invoke: the latter runs the job on the
  // calling worker when it can acquire the context, e.g. after the loop ended.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, new std::function<void()>(std::move(job)), free_job);
}

void open_main_thread_gate() {
  std::lock_guard lock(gate().mutex);
  gate().open = true;
}

void close_main_thread_gate() {
  std::set<std::shared_ptr<detail::Waiter>> waiting;
  {
    std::lock_guard lock(gate().mutex);
    gate().open = false;
    waiting.swap(gate().waiters);
  }
  for (const auto& waiter : waiting) waiter->release();
}

namespace detail {

bool enlist(const std::shared_ptr<Waiter>& waiter) {
  std::lock_guard lock(gate().mutex);
  if (!gate().open) return false;
  gate().waiters.insert(waiter);
  return true;
}

void discharge(const std::shared_ptr<Waiter>& waiter) {
  std::lock_guard lock(gate().mutex);
  gate().waiters.erase(waiter);
}

bool gate_open() {
  std::lock_guard lock(gate().mutex);
  return gate().open;
}

}  // namespace detail
}  // namespace shell::gtk
