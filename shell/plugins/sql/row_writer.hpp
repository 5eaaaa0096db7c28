// Decodes the rows of a select into the JSON text of the answer: one object
// per row, members in column order, each value by the kind of the stored
// value (not the declared type).
#pragma once

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace shell::sql {

class Statement;

class RowWriter {
 public:
  explicit RowWriter(sqlite3_stmt* stmt);

  void append_row(std::string& out) const;

 private:
  struct Member {
    std::string key;  // "\"name\":" already escaped
    int column;       // the last column of that name gives the value
  };
  sqlite3_stmt* stmt_;
  std::vector<Member> members_;
};

// Steps the statement to its end and answers the JSON list of its rows.
std::string select_rows_json(Statement& statement);

}  // namespace shell::sql
