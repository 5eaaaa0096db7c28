/*
 * Brings a database up to the given migration list over one leased connection. It creates the
 * bookkeeping table if needed, refuses while any row is marked unsuccessful, and refuses when a
 * recorded version is absent from the list. Then, in list order, each up migration without a row
 * is applied, and each one with a row must match its recorded SHA-384 checksum byte for byte.
 * Bookkeeping failures are prefixed "while executing migrations: " and a failing script "while
 * executing migration N: ", both keeping the engine's extended code.
 */
#include "shell/plugins/sql/migrator.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "shell/plugins/sql/pool.hpp"
#include "shell/plugins/sql/sha384.hpp"
#include "shell/plugins/sql/sql_error.hpp"
#include "shell/plugins/sql/statement.hpp"
#include "shell/plugins/sql/transaction.hpp"

namespace shell::sql {

namespace {

const std::string kTable(kBookkeepingTable);

// A failure of the runner's own work, as opposed to a migration's script.
[[noreturn]] void runner_failed(const SqlError& error) {
  throw SqlError("while executing migrations: " + std::string(error.what()), error.extended_code());
}

void ensure_table(Connection& connection) {
  connection.exec("CREATE TABLE IF NOT EXISTS " + kTable +
                  " (\n"
                  "    version BIGINT PRIMARY KEY,\n"
                  "    description TEXT NOT NULL,\n"
                  "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
                  "    success BOOLEAN NOT NULL,\n"
                  "    checksum BLOB NOT NULL,\n"
                  "    execution_time BIGINT NOT NULL\n"
                  ")");
}

// The lowest version whose row has success false, or nothing when every row succeeded.
std::optional<std::int64_t> first_partial(Connection& connection) {
  Statement query(connection.handle(), "SELECT version FROM " + kTable +
                                           " WHERE success = false ORDER BY version LIMIT 1");
  if (!query.step()) return std::nullopt;
  return sqlite3_column_int64(query.handle(), 0);
}

// A NULL or zero-length checksum reads as an empty string, whose length 0 never equals the 48 of a
// digest, so that version later counts as modified.
std::map<std::int64_t, std::string> recorded_checksums(Connection& connection) {
  Statement query(connection.handle(),
                  "SELECT version, checksum FROM " + kTable + " ORDER BY version");
  std::map<std::int64_t, std::string> recorded;
  while (query.step()) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query.handle(), 1));
    const int size = sqlite3_column_bytes(query.handle(), 1);
    recorded[sqlite3_column_int64(query.handle(), 0)] =
        bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
  }
  return recorded;
}

void apply(Connection& connection, const Migration& migration, const Sha384Digest& checksum) {
  // Held in an optional so that only a failure to begin the transaction is reported as the
  // runner's own.
  std::optional<Transaction> transaction;
  try {
    transaction.emplace(connection);
  } catch (const SqlError& e) {
    runner_failed(e);
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    connection.exec(migration.sql);
  } catch (const SqlError& e) {
    throw SqlError(
        "while executing migration " + std::to_string(migration.version) + ": " + e.what(),
        e.extended_code());
  }
  // The row is written with success TRUE and execution time -1, and both reach the database only
  // through the commit that also carries the script's changes.
  try {
    Statement insert(connection.handle(),
                     "INSERT INTO " + kTable +
                         " ( version, description, success, checksum, execution_time )"
                         " VALUES ( ?1, ?2, TRUE, ?3, -1 )");
    insert.bind_int64(1, migration.version);
    insert.bind_text(2, migration.description);
    insert.bind_blob(3, checksum.data(), checksum.size());
    insert.step();
    transaction->commit();
  } catch (const SqlError& e) {
    runner_failed(e);
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - started);
  // The real duration in nanoseconds replaces the -1 in a separate statement after the commit, so
  // a row whose update fails keeps -1 while its migration stays applied.
  try {
    Statement update(connection.handle(),
                     "UPDATE " + kTable + " SET execution_time = ?1 WHERE version = ?2");
    update.bind_int64(1, elapsed.count());
    update.bind_int64(2, migration.version);
    update.step();
  } catch (const SqlError& e) {
    runner_failed(e);
  }
}

void run_on(Connection& connection, const std::vector<Migration>& migrations) {
  std::optional<std::int64_t> partial;
  std::map<std::int64_t, std::string> recorded;
  try {
    ensure_table(connection);
    partial = first_partial(connection);
    // Checksums are read only when no partial row exists, because that case throws below anyway.
    if (!partial) recorded = recorded_checksums(connection);
  } catch (const SqlError& e) {
    runner_failed(e);
  }
  if (partial) {
    throw SqlError("migration " + std::to_string(*partial) +
                   " is partially applied; fix and remove row from `" + kTable + "` table");
  }

  // Each recorded version must still appear in the list, of either kind; a down migration with the
  // same version also counts as present.
  for (const auto& [version, checksum] : recorded) {
    const bool known = std::any_of(migrations.begin(), migrations.end(),
                                   [v = version](const Migration& m) { return m.version == v; });
    if (!known) {
      throw SqlError("migration " + std::to_string(version) +
                     " was previously applied but is missing in the resolved migrations");
    }
  }

  // Applied in the order of the list, not sorted by version; down migrations are never run here.
  for (const Migration& migration : migrations) {
    if (migration.kind == MigrationKind::down) continue;
    const Sha384Digest digest = sha384(migration.sql);
    const auto found = recorded.find(migration.version);
    if (found == recorded.end()) {
      apply(connection, migration, digest);
    } else if (found->second.size() != digest.size() ||
               std::memcmp(found->second.data(), digest.data(), digest.size()) != 0) {
      throw SqlError("migration " + std::to_string(migration.version) +
                     " was previously applied but has been modified");
    }
  }
}

}  // namespace

void run_migrations(Pool& pool, const std::vector<Migration>& migrations) {
  // The lease sits in an optional so that acquire's failure (closed pool or timeout) gets the
  // runner's prefix; it lives until run_on returns or throws, which gives the connection back.
  std::optional<Pool::Lease> lease;
  try {
    lease.emplace(pool.acquire());
  } catch (const SqlError& e) {
    runner_failed(e);
  }
  run_on(**lease, migrations);
}

}  // namespace shell::sql
