/*
 * Opens one SQLite connection read-write, creating the file only in create mode. It applies the
 * bridge's settings and turns the engine's failures into SqlError.
 */
#include "shell/plugins/sql/connection.hpp"

#include <sqlite3.h>

#include "shell/plugins/sql/sql_error.hpp"

namespace shell::sql {

namespace {
constexpr int kBusyTimeoutMs = 5000;
}

Connection::Connection(const std::filesystem::path& file, Mode mode) {
  // With NOMUTEX the engine does not serialize this handle, so a connection must be used by one
  // thread at a time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == Mode::create) flags |= SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // Without a handle the engine has only the code's own text.
    SqlError error = db_ ? last_error() : engine_error(rc, sqlite3_errstr(rc));
    // The error text is taken before the handle is closed, because closing frees it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw error;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    if (mode == Mode::create) exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA foreign_keys = ON");
  } catch (...) {
    // A constructor that throws runs no destructor, so the handle is closed here.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::exec(std::string_view sql) {
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw last_error();
  }
}

SqlError Connection::last_error() const {
  return engine_error(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

}  // namespace shell::sql
