// Threads for command handlers. Handlers may block for a long time (a dialog
// waits for the user), so the pool grows when every worker is busy instead of
// letting one open dialog hold up the page's database calls.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shell {

class WorkerPool {
 public:
  WorkerPool(unsigned min_workers, unsigned max_workers);
  // Runs what is queued, then joins every worker.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> job);

 private:
  void work();
  void start_worker();  // mutex_ held

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  unsigned max_workers_;
  bool stopping_ = false;
};

}  // namespace shell
