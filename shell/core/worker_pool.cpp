/*
 * Runs posted jobs on threads that start at min_workers, at least one. The pool adds one thread
 * per post, up to the cap, whenever queued jobs outnumber idle workers. mutex_ guards all state,
 * and idle_ counts workers waiting on wake_.
 */
#include "shell/core/worker_pool.hpp"

#include <algorithm>
#include <system_error>

namespace shell {

// The cap is never below the starting count or one.
WorkerPool::WorkerPool(unsigned min_workers, unsigned max_workers)
    : max_workers_(std::max({min_workers, max_workers, 1u})) {
  std::lock_guard lock(mutex_);
  for (unsigned i = 0; i < std::max(min_workers, 1u); ++i) start_worker();
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Example: with two idle workers and three queued jobs, a new thread starts.
    if (idle_ < jobs_.size() && threads_.size() < max_workers_) {
      try {
        start_worker();
      } catch (const std::system_error&) {
        // No thread to spare: the job waits for a busy worker instead.
      }
    }
  }
  wake_.notify_one();
}

void WorkerPool::start_worker() {
  threads_.emplace_back([this] { work(); });
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    // Once stopping, a worker still takes jobs until the queue is empty, so every job posted
    // before destruction runs.
    if (jobs_.empty()) return;  // stopping and drained
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace shell
