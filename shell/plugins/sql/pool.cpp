/*
 * Keeps a bounded set of SQLite connections to one file, handed out as leases. acquire takes the
 * most recently returned idle connection, opens a new one while open_ is below max_connections, or
 * waits on available_ until its deadline. A lease's destructor calls give_back, which parks the
 * connection as idle or closes it. A reaper thread closes idle connections past their limits.
 * Every count and list is guarded by mutex_, and connections are closed with it released.
 */
#include "shell/plugins/sql/pool.hpp"

#include <sqlite3.h>

#include <algorithm>

#include "shell/plugins/sql/sql_error.hpp"

namespace shell::sql {

namespace {

// Virtual-machine steps between two looks at the interrupt flag.
constexpr int kInterruptCheckSteps = 1000;

}  // namespace

std::shared_ptr<Pool> Pool::open(Connect connect, PoolOptions options) {
  std::unique_ptr<Connection> first = connect();
  std::shared_ptr<Pool> pool(new Pool(std::move(connect), options));
  pool->open_ = 1;
  pool->give_back(pool->watched(std::move(first)), Clock::now());
  // The thread gets a raw pointer because a shared_ptr would keep the pool alive from its own
  // thread; the destructor stops and joins the thread before the members it reads go away.
  pool->reaper_ = std::jthread([raw = pool.get()](std::stop_token stop) { raw->reap(stop); });
  return pool;
}

Pool::Pool(Connect connect, PoolOptions options)
    : connect_(std::move(connect)), options_(options) {}

Pool::~Pool() {
  if (reaper_.joinable()) {
    reaper_.request_stop();
    reaper_.join();
  }
}

std::unique_ptr<Connection> Pool::watched(std::unique_ptr<Connection> connection) {
  // sqlite3_interrupt alone misses a statement that starts after it.
  sqlite3_progress_handler(
      connection->handle(), kInterruptCheckSteps,
      [](void* flag) {
        // A nonzero return aborts the running statement as interrupted; the flag lives in the
        // pool, which each lease keeps alive through its shared_ptr.
        return static_cast<std::atomic<bool>*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
      },
      &interrupted_);
  return connection;
}

Pool::Lease::Lease(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection,
                   Clock::time_point opened)
    : pool_(std::move(pool)), connection_(std::move(connection)), opened_(opened) {}

Pool::Lease::~Lease() {
  if (pool_ && connection_) pool_->give_back(std::move(connection_), opened_);
}

Pool::Lease Pool::acquire() {
  // The deadline is fixed once, so wake-ups that find nothing free do not restart the wait;
  // expired connections gathered here close when `expired` is destroyed, after the lock.
  const auto deadline = Clock::now() + options_.acquire_timeout;
  std::vector<Idle> expired;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (closed_) throw SqlError("attempted to acquire a connection on a closed pool");
    take_expired(Clock::now(), expired);
    if (!idle_.empty()) {
      Idle taken = std::move(idle_.back());
      idle_.pop_back();
      leased_.push_back(taken.connection->handle());
      lock.unlock();
      return Lease(shared_from_this(), std::move(taken.connection), taken.opened);
    }
    if (open_ < options_.max_connections) {
      // The slot is counted before connecting with the lock released, so concurrent callers cannot
      // together exceed the limit; a failed connect returns it and wakes one waiter.
      ++open_;
      lock.unlock();
      expired.clear();
      try {
        const auto opened = Clock::now();
        auto connection = watched(connect_());
        lock.lock();
        leased_.push_back(connection->handle());
        lock.unlock();
        return Lease(shared_from_this(), std::move(connection), opened);
      } catch (...) {
        lock.lock();
        --open_;
        available_.notify_one();
        throw;
      }
    }
    if (available_.wait_until(lock, deadline) == std::cv_status::timeout &&
        Clock::now() >= deadline) {
      throw SqlError("pool timed out while waiting for an open connection");
    }
  }
}

void Pool::give_back(std::unique_ptr<Connection> connection, Clock::time_point opened) {
  const auto now = Clock::now();
  std::unique_lock lock(mutex_);
  // Off the list before it can be closed: interrupt() must not reach a
  // closed handle.
  leased_.erase(std::remove(leased_.begin(), leased_.end(), connection->handle()), leased_.end());
  if (closed_ || now - opened >= options_.max_lifetime) {
    // Closed before it stops counting, so that wait_closed sees it gone.
    lock.unlock();
    connection.reset();
    lock.lock();
    --open_;
    lock.unlock();
    available_.notify_all();
    return;
  }
  idle_.push_back(Idle{std::move(connection), opened, now});
  // The changed generation wakes the reaper, so it recomputes its next deadline with this
  // connection included.
  ++wake_generation_;
  lock.unlock();
  available_.notify_one();
  reaper_wake_.notify_one();
}

Pool::Clock::time_point Pool::take_expired(Clock::time_point now, std::vector<Idle>& out) {
  auto next = Clock::time_point::max();
  for (auto it = idle_.begin(); it != idle_.end();) {
    // Opened at minute 0 and idle since minute 25, with idle_timeout 10 and max_lifetime 30, a
    // connection expires at min(35, 30) = 30.
    const auto expires =
        std::min(it->idle_since + options_.idle_timeout, it->opened + options_.max_lifetime);
    if (expires <= now) {
      out.push_back(std::move(*it));
      it = idle_.erase(it);
      --open_;
    } else {
      next = std::min(next, expires);
      ++it;
    }
  }
  return next;
}

void Pool::reap(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    std::vector<Idle> expired;
    const auto next = take_expired(Clock::now(), expired);
    if (!expired.empty()) {
      lock.unlock();
      // Freed slots may let waiting acquire calls open connections; the expired ones close with
      // the lock released, then the list is scanned again.
      available_.notify_all();
      expired.clear();
      lock.lock();
      continue;
    }
    // Woken early only when a connection comes back, which may expire sooner.
    const auto seen = wake_generation_;
    const auto woken = [this, seen] { return wake_generation_ != seen; };
    if (next == Clock::time_point::max()) {
      reaper_wake_.wait(lock, stop, woken);
    } else {
      reaper_wake_.wait_until(lock, stop, next, woken);
    }
  }
}

void Pool::close() {
  std::vector<Idle> idle;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Idle connections stop counting now and close when `idle` is destroyed outside the lock;
    // leased ones are counted down by give_back.
    open_ -= idle_.size();
    idle.swap(idle_);
  }
  available_.notify_all();
}

void Pool::interrupt() {
  std::lock_guard lock(mutex_);
  // The flag stops statements started later through the progress handler, and sqlite3_interrupt
  // stops those running now; nothing in this file clears it.
  interrupted_ = true;
  for (sqlite3* handle : leased_) sqlite3_interrupt(handle);
}

bool Pool::wait_closed(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return available_.wait_until(lock, deadline, [this] { return open_ == 0; });
}

std::size_t Pool::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace shell::sql
