/*
 * Turns the rows of a prepared select into a JSON array of objects. RowWriter builds each member's
 * key text once per statement, opening brace or comma included, so a row costs one copy per key
 * plus its value. select_rows_json steps the statement into a JsonOut, and AnswerSizes keeps the
 * length of large answers per statement text to size that room.
 */
#include "shell/plugins/sql/row_writer.hpp"

#include <sqlite3.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "shell/plugins/sql/json_text.hpp"
#include "shell/plugins/sql/statement.hpp"

namespace shell::sql {

namespace {

// Answers shorter than this grow quickly enough on their own.
constexpr std::size_t kRememberedFrom = 64 * 1024;
// Statement texts of the page are few; anything beyond is forgotten at once.
constexpr std::size_t kRememberedStatements = 32;
// The room an answer starts with when its statement is not remembered.
constexpr std::size_t kFirstRoom = 1024;

std::string member_key(bool first, const char* name) {
  JsonOut key(std::string(1, first ? '{' : ','));
  const std::string_view text = name ? name : "";
  // Invalid UTF-8 falls back to the library's dump, which replaces the bad bytes with U+FFFD
  // instead of failing.
  if (!write_json_string(key, text)) {
    // A name from a file written elsewhere may hold stray bytes.
    key.put(nlohmann::json(std::string(text))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  key.put(':');
  return std::move(key).take();
}

void write_value(JsonOut& out, sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: write_json_integer(out, sqlite3_column_int64(stmt, column)); return;
    case SQLITE_FLOAT: write_json_real(out, sqlite3_column_double(stmt, column)); return;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      // Text that is not valid UTF-8 answers null rather than failing the whole answer.
      if (!write_json_string(out, std::string_view(text, size))) out.put("null");
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      // A blob becomes a list of its byte values: bytes 0x01 0xff give [1,255], and an empty blob
      // gives [].
      out.put('[');
      for (std::size_t i = 0; i < size; ++i) {
        if (i) out.put(',');
        write_json_integer(out, bytes[i]);
      }
      out.put(']');
      return;
    }
    default: out.put("null");
  }
}

}  // namespace

RowWriter::RowWriter(sqlite3_stmt* stmt) : stmt_(stmt) {
  const int count = stmt ? sqlite3_column_count(stmt) : 0;
  std::vector<std::string> names;
  for (int column = 0; column < count; ++column) {
    const char* raw = sqlite3_column_name(stmt, column);
    std::string name = raw ? raw : "";
    // A repeated name keeps its first position but takes the later column: columns a, b, a give
    // the members a (third column) and b (second column).
    bool seen = false;
    for (std::size_t m = 0; m < names.size(); ++m) {
      if (names[m] == name) {
        members_[m].column = column;
        seen = true;
        break;
      }
    }
    if (!seen) {
      members_.push_back(Member{member_key(members_.empty(), raw), column});
      names.push_back(std::move(name));
    }
  }
}

void RowWriter::write_row(JsonOut& out) const {
  // With no columns, or a null statement, no key holds the opening brace, so each row is written
  // as {}.
  if (members_.empty()) out.put('{');
  for (const Member& member : members_) {
    out.put(member.key);
    write_value(out, stmt_, member.column);
  }
  out.put('}');
}

std::string select_rows_json(Statement& statement, std::size_t expected) {
  const RowWriter writer(statement.handle());
  JsonOut out(std::string(), std::max(expected, kFirstRoom));
  out.put('[');
  bool first = true;
  while (statement.step()) {
    if (!first) out.put(',');
    first = false;
    writer.write_row(out);
  }
  out.put(']');
  return std::move(out).take();
}

std::size_t AnswerSizes::expected(const std::string& query) const {
  std::lock_guard lock(mutex_);
  const auto found = sizes_.find(query);
  // A sixteenth over: the list has usually grown by a few rows since.
  return found == sizes_.end() ? 0 : found->second + found->second / 16;
}

void AnswerSizes::remember(const std::string& query, std::size_t size) {
  std::lock_guard lock(mutex_);
  // Below 65536 bytes nothing is kept, and an older entry is erased so that a list that shrank
  // stops reserving its old size.
  if (size < kRememberedFrom) {
    sizes_.erase(query);
    return;
  }
  // A new statement text once 32 are held clears the whole map rather than choosing one to evict.
  if (sizes_.size() >= kRememberedStatements && sizes_.find(query) == sizes_.end()) sizes_.clear();
  sizes_[query] = size;
}

}  // namespace shell::sql
