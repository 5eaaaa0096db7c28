// One prepared statement (the first statement of a text), finalized on scope
// exit. Failures throw SqlError with the engine's text.
#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace shell::sql {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // An empty text (blanks or comments only) prepares to no statement.
  bool empty() const { return stmt_ == nullptr; }
  sqlite3_stmt* handle() const { return stmt_; }

  void bind_null(int index);
  void bind_int64(int index, std::int64_t value);
  void bind_double(int index, double value);
  void bind_text(int index, std::string_view value);
  void bind_blob(int index, const void* data, std::size_t size);

  // True while a row is ready; false when the statement has run to its end.
  bool step();

 private:
  void check(int rc) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace shell::sql
