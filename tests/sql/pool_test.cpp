// The connection pool's limits and the settings of every connection it opens.
#include <chrono>
#include <thread>

#include <sqlite3.h>

#include "shell/plugins/sql/pool.hpp"
#include "shell/plugins/sql/sql_error.hpp"
#include "shell/plugins/sql/statement.hpp"
#include "support.hpp"

namespace sqltest {
namespace {

using namespace std::chrono_literals;
using shell::sql::Connection;
using shell::sql::Pool;
using shell::sql::PoolOptions;

class PoolTest : public testing::Test {
 protected:
  // The file is created and closed first; the pool's factory opens it only in open_existing mode,
  // so every pooled connection uses that same file.
  std::shared_ptr<Pool> open(PoolOptions options) {
    const auto file = home.root() / "pool.db";
    { Connection create(file, Connection::Mode::create); }
    return Pool::open(
        [file] { return std::make_unique<Connection>(file, Connection::Mode::open_existing); },
        options);
  }

  // Waits for a condition the pool reaches on its own thread.
  template <typename Condition>
  bool eventually(Condition condition) {
    // Polls up to 500 times at 10 ms, about five seconds, then checks once more.
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(10ms);
    return condition();
  }

  TempConfigHome home;
};

std::int64_t pragma(Connection& connection, const char* name) {
  shell::sql::Statement statement(connection.handle(), std::string("PRAGMA ") + name);
  statement.step();
  return sqlite3_column_int64(statement.handle(), 0);
}

TEST_F(PoolTest, EveryConnectionHasForeignKeysAndTheBusyTimeout) {
  auto pool = open(PoolOptions{});
  auto first = pool->acquire();
  auto second = pool->acquire();  // opened on demand
  for (Connection* connection : {&*first, &*second}) {
    EXPECT_EQ(pragma(*connection, "foreign_keys"), 1);
    EXPECT_EQ(pragma(*connection, "busy_timeout"), 5000);
  }
  // Both leases are still held, so two connections are open.
  EXPECT_EQ(pool->open_connections(), 2u);
}

TEST_F(PoolTest, ANewFileStartsInWalMode) {
  auto pool = open(PoolOptions{});
  auto connection = pool->acquire();
  shell::sql::Statement statement(connection->handle(), "PRAGMA journal_mode");
  statement.step();
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 0)), "wal");
}

TEST_F(PoolTest, WaitsForAConnectionThenTimesOutWithTheText) {
  // With one connection allowed and a 50 ms wait, the second acquire has to throw SqlError with
  // this text.
  auto pool = open(PoolOptions{.max_connections = 1, .acquire_timeout = 50ms});
  auto held = pool->acquire();
  try {
    pool->acquire();
    ADD_FAILURE() << "acquired beyond the limit";
  } catch (const shell::sql::SqlError& e) {
    EXPECT_STREQ(e.what(), "pool timed out while waiting for an open connection");
  }
  // The failed wait did not open an extra connection.
  EXPECT_EQ(pool->open_connections(), 1u);
}

TEST_F(PoolTest, AWaiterGetsTheConnectionThatComesBack) {
  auto pool = open(PoolOptions{.max_connections = 1, .acquire_timeout = 30s});
  // The optional lets the other thread give the lease back by calling reset().
  std::optional<Pool::Lease> held(pool->acquire());
  std::jthread release([&] {
    std::this_thread::sleep_for(20ms);
    held.reset();
  });
  // Blocks until the lease is returned, then reuses that same connection, so the count stays at 1.
  auto next = pool->acquire();
  EXPECT_EQ(pool->open_connections(), 1u);
}

TEST_F(PoolTest, ClosesIdleConnections) {
  auto pool = open(PoolOptions{.idle_timeout = 20ms});
  { auto a = pool->acquire(), b = pool->acquire(); }
  EXPECT_TRUE(eventually([&] { return pool->open_connections() == 0; }));
  auto again = pool->acquire();  // a new one opens on demand
  EXPECT_EQ(pragma(*again, "foreign_keys"), 1);
}

TEST_F(PoolTest, ClosesAConnectionPastItsLifetimeWhenItComesBack) {
  // The lease is held for 40 ms, past its 30 ms lifetime, so it is closed on return without
  // waiting out the hour-long idle timeout.
  auto pool = open(PoolOptions{.idle_timeout = 1h, .max_lifetime = 30ms});
  {
    auto lease = pool->acquire();
    std::this_thread::sleep_for(40ms);
  }
  EXPECT_EQ(pool->open_connections(), 0u);
}

TEST_F(PoolTest, ClosedPoolRefusesAndClosesLeasedConnectionsOnReturn) {
  auto pool = open(PoolOptions{});
  {
    auto lease = pool->acquire();
    auto idle = pool->acquire();
    { auto drop = std::move(idle); }
    pool->close();
    // The leased connection still counts until it is returned.
    EXPECT_EQ(pool->open_connections(), 1u);
  }
  EXPECT_EQ(pool->open_connections(), 0u);
  EXPECT_THROW(pool->acquire(), shell::sql::SqlError);
}

// 3046000 is sqlite3_libversion_number()'s encoding of 3.46.0 (major × 1000000 + minor × 1000 +
// patch).
TEST(Engine, IsAtLeastVersion3_46) { EXPECT_GE(sqlite3_libversion_number(), 3046000); }

}  // namespace
}  // namespace sqltest
