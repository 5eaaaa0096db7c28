// A pool of connections to one database file: at most `max_connections`
// open, a bounded wait for a free one, idle and old connections closed by a
// reaper thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/plugins/sql/connection.hpp"

namespace shell::sql {

struct PoolOptions {
  std::size_t max_connections = 10;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
  std::chrono::milliseconds idle_timeout = std::chrono::minutes(10);
  std::chrono::milliseconds max_lifetime = std::chrono::minutes(30);
};

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  using Connect = std::function<std::unique_ptr<Connection>()>;
  using Clock = std::chrono::steady_clock;

  // Opens the first connection at once; its failure throws SqlError.
  static std::shared_ptr<Pool> open(Connect connect, PoolOptions options);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A connection taken from the pool, given back when the lease ends.
  class Lease {
   public:
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    friend class Pool;
    Lease(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection,
          Clock::time_point opened);
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Connection> connection_;
    Clock::time_point opened_;
  };

  // Waits up to the acquire timeout, then throws SqlError
  // "pool timed out while waiting for an open connection".
  Lease acquire();

  // Closes the idle connections now and the leased ones when they come back.
  void close();
  // Stops the statements running on leased connections, and any that a
  // lease starts later; their calls answer the engine's "interrupted".
  void interrupt();
  // After close: waits, until `deadline` at most, for every connection to
  // come back and be closed; true when none is left open.
  bool wait_closed(Clock::time_point deadline);

  std::size_t open_connections() const;

 private:
  struct Idle {
    std::unique_ptr<Connection> connection;
    Clock::time_point opened;
    Clock::time_point idle_since;
  };

  Pool(Connect connect, PoolOptions options);
  // The connection stops its statements once the pool is interrupted.
  std::unique_ptr<Connection> watched(std::unique_ptr<Connection> connection);
  void give_back(std::unique_ptr<Connection> connection, Clock::time_point opened);
  // Moves the expired idle connections into `out`, so that they are closed
  // outside the lock; returns the next moment one expires.
  Clock::time_point take_expired(Clock::time_point now, std::vector<Idle>& out);
  void reap(std::stop_token stop);

  Connect connect_;
  PoolOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable_any available_;
  std::condition_variable_any reaper_wake_;
  std::vector<Idle> idle_;
  std::vector<sqlite3*> leased_;
  std::atomic<bool> interrupted_{false};
  std::size_t open_ = 0;  // idle and leased
  bool closed_ = false;
  std::uint64_t wake_generation_ = 0;
  std::jthread reaper_;
};

}  // namespace shell::sql
