// Decodes the rows of a select into the JSON text of the answer: one object
// per row, members in column order, each value by the kind of the stored
// value (not the declared type).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace shell::sql {

class JsonOut;
class Statement;

class RowWriter {
 public:
  explicit RowWriter(sqlite3_stmt* stmt);

  void write_row(JsonOut& out) const;

 private:
  struct Member {
    std::string key;  // "{\"name\":" for the first member, ",\"name\":" after it
    int column;       // the last column of that name gives the value
  };
  sqlite3_stmt* stmt_;
  std::vector<Member> members_;
};

// Steps the statement to its end and answers the JSON list of its rows,
// written into room for `expected` bytes (it grows beyond when needed).
std::string select_rows_json(Statement& statement, std::size_t expected = 0);

// The length of the last large answer of each statement text. The page reads
// the same lists again and again; reserving for the next answer what the last
// one took spares the growing text its copies and its fresh memory.
class AnswerSizes {
 public:
  // Room for the next answer of `query`: the last length and a little over,
  // 0 when none is known.
  std::size_t expected(const std::string& query) const;
  void remember(const std::string& query, std::size_t size);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::size_t> sizes_;
};

}  // namespace shell::sql
