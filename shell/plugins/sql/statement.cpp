/*
 * Wraps one prepared SQLite statement: prepared in the constructor and finalized in the
 * destructor. Each failed prepare, bind or step throws engine_error with the connection's latest
 * extended code and message.
 */
#include "shell/plugins/sql/statement.hpp"

#include <sqlite3.h>

#include "shell/plugins/sql/sql_error.hpp"

namespace shell::sql {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // For text holding no statement (empty, or only whitespace and comments) SQLite leaves stmt_
  // null, and step then answers no rows.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  check(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::check(int rc) const {
  if (rc != SQLITE_OK) {
    throw engine_error(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
  }
}

void Statement::bind_null(int index) { check(sqlite3_bind_null(stmt_, index)); }

void Statement::bind_int64(int index, std::int64_t value) {
  check(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::bind_double(int index, double value) {
  check(sqlite3_bind_double(stmt_, index, value));
}

void Statement::bind_text(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end after the call.
  check(
      sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind_blob(int index, const void* data, std::size_t size) {
  check(sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT));
}

bool Statement::step() {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw engine_error(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

}  // namespace shell::sql
