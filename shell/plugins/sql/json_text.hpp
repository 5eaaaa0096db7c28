// Writing JSON text by hand for the select answers (bench/sql_select_bench
// compares it with a JSON library's streaming writer, which costs more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace shell::sql {

// Copies `n` bytes. Most pieces of an answer are a few bytes long (member
// names, dates, short answers), and a call to memcpy would cost more than
// the copy itself; fixed-size copies compile to plain loads and stores.
inline char* copy_bytes(char* to, const void* source, std::size_t n) {
  const auto* from = static_cast<const char*>(source);
  // Two copies that may overlap cover every length of a range.
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
  return to + n;
}

// A JSON text written through a cursor into room made ahead of it, so that a
// piece costs one bounds check and a copy instead of an append that checks,
// grows and re-terminates the string each time.
class JsonOut {
 public:
  // Goes on after the bytes of `text`, with room for `expected` bytes in all.
  explicit JsonOut(std::string text = {}, std::size_t expected = 0);
  // The cursor points into the text.
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  // At least `n` bytes writable at the returned cursor; `advance` to the
  // end of what was written.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cursor_) < n) grow(n);
    return cursor_;
  }
  void advance(char* to) { cursor_ = to; }

  void put(char c) {
    *room(1) = c;
    ++cursor_;
  }
  void put(std::string_view bytes) {
    cursor_ = copy_bytes(room(bytes.size()), bytes.data(), bytes.size());
  }

  std::size_t size() const { return static_cast<std::size_t>(cursor_ - text_.data()); }
  // Drops what was written after the first `length` bytes.
  void truncate(std::size_t length) { cursor_ = text_.data() + length; }

  // The text written, without the unused room.
  std::string take() &&;

 private:
  void grow(std::size_t n);

  std::string text_;
  char* cursor_;
  char* end_;
};

// Writes `text` as a JSON string. Returns false and writes nothing when the
// bytes are not valid UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included).
bool write_json_string(JsonOut& out, std::string_view text);

void write_json_integer(JsonOut& out, std::int64_t value);

// Shortest text that reads back as the same double; null when not finite.
void write_json_real(JsonOut& out, double value);

}  // namespace shell::sql
