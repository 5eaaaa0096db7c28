// Handing work to the GTK main thread. Handlers run on the router's workers,
// but WebKit answers and GTK dialogs may only be touched on the main thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace shell::gtk {

// Queues `job` for the main loop. Never runs it on the calling thread, even
// when no loop holds the main context (after the loop has ended it never runs).
void post_to_main(std::function<void()> job);

// Whether blocking calls to the main thread are served. Builder::run opens the
// gate before its loop and closes it after; closing releases every waiting
// worker, so that no worker waits for a loop that has ended.
void open_main_thread_gate();
void close_main_thread_gate();

namespace detail {
struct Waiter {
  virtual ~Waiter() = default;
  virtual void release() = 0;  // called with the gate closing
};
bool enlist(const std::shared_ptr<Waiter>& waiter);  // false once closed
void discharge(const std::shared_ptr<Waiter>& waiter);
bool gate_open();
}  // namespace detail

// Starts `start` on the main thread and blocks the calling worker until the
// main thread calls the answer function it was given. Nothing when the gate
// is closed, or closes before the answer.
template <typename T>
std::optional<T> ask_main_thread(std::function<void(std::function<void(T)>)> start) {
  struct State : detail::Waiter {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<T> value;
    void finish(std::optional<T> v) {
      std::lock_guard lock(mutex);
      if (done) return;
      done = true;
      value = std::move(v);
      answered.notify_all();
    }
    void release() override { finish(std::nullopt); }
  };
  auto state = std::make_shared<State>();
  if (!detail::enlist(state)) return std::nullopt;
  post_to_main([state, start = std::move(start)] {
    if (!detail::gate_open()) return state->release();
    start([state](T v) { state->finish(std::move(v)); });
  });
  std::unique_lock lock(state->mutex);
  state->answered.wait(lock, [&] { return state->done; });
  auto value = std::move(state->value);
  lock.unlock();
  detail::discharge(state);
  return value;
}

}  // namespace shell::gtk
