#include "shell/webkit/main_thread.hpp"

#include <glib.h>

#include <set>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace shell::gtk {
namespace {

// GLib hands a job to the main thread under futexes that the thread sanitizer
// cannot see; these tell it that the job's writes come before its run.
#if defined(__SANITIZE_THREAD__)
void handing_over(void* job) { __tsan_release(job); }
void taking_over(void* job) { __tsan_acquire(job); }
#else
void handing_over(void*) {}
void taking_over(void*) {}
#endif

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
  taking_over(data);
  auto* job = static_cast<std::function<void()>*>(data);
  try {
    (*job)();
  } catch (...) {
    // A job that throws must not unwind through the C main loop.
  }
  return G_SOURCE_REMOVE;
}

void free_job(gpointer data) {
  taking_over(data);  // also when the job never ran
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void post_to_main(std::function<void()> job) {
  // g_idle_add, not g_main_context_invoke: the latter runs the job on the
  // calling worker when it can acquire the context, e.g. after the loop ended.
  auto* queued = new std::function<void()>(std::move(job));
  handing_over(queued);
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, queued, free_job);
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
