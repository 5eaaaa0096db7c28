#include "shell/plugins/sql/row_writer.hpp"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "shell/plugins/sql/json_text.hpp"
#include "shell/plugins/sql/statement.hpp"

namespace shell::sql {

namespace {

std::string member_key(const char* name) {
  std::string key;
  const std::string_view text = name ? name : "";
  if (!append_json_string(key, text)) {
    // A name from a file written elsewhere may hold stray bytes.
    key = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  key.push_back(':');
  return key;
}

void append_value(std::string& out, sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      append_json_integer(out, sqlite3_column_int64(stmt, column));
      return;
    case SQLITE_FLOAT:
      append_json_real(out, sqlite3_column_double(stmt, column));
      return;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      if (!append_json_string(out, std::string_view(text, size))) out.append("null", 4);
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      const int size = sqlite3_column_bytes(stmt, column);
      out.push_back('[');
      for (int i = 0; i < size; ++i) {
        if (i) out.push_back(',');
        append_json_integer(out, bytes[i]);
      }
      out.push_back(']');
      return;
    }
    default:
      out.append("null", 4);
  }
}

}  // namespace

RowWriter::RowWriter(sqlite3_stmt* stmt) : stmt_(stmt) {
  const int count = stmt ? sqlite3_column_count(stmt) : 0;
  std::vector<std::string> names;
  for (int column = 0; column < count; ++column) {
    const char* raw = sqlite3_column_name(stmt, column);
    std::string name = raw ? raw : "";
    bool seen = false;
    for (std::size_t m = 0; m < names.size(); ++m) {
      if (names[m] == name) {
        members_[m].column = column;
        seen = true;
        break;
      }
    }
    if (!seen) {
      members_.push_back(Member{member_key(raw), column});
      names.push_back(std::move(name));
    }
  }
}

void RowWriter::append_row(std::string& out) const {
  out.push_back('{');
  bool first = true;
  for (const Member& member : members_) {
    if (!first) out.push_back(',');
    first = false;
    out.append(member.key);
    append_value(out, stmt_, member.column);
  }
  out.push_back('}');
}

std::string select_rows_json(Statement& statement) {
  const RowWriter writer(statement.handle());
  std::string out = "[";
  bool first = true;
  while (statement.step()) {
    if (!first) out.push_back(',');
    first = false;
    writer.append_row(out);
  }
  out.push_back(']');
  return out;
}

}  // namespace shell::sql
