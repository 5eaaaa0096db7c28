#include "shell/plugins/sql/json_text.hpp"

#include <charconv>
#include <cmath>

namespace shell::sql {

namespace {

// 0: copied as is; 1: needs an escape; 2..4: lead byte of a sequence of that
// length; 5: never valid in UTF-8.
constexpr unsigned char byte_class(unsigned char c) {
  if (c < 0x20 || c == '"' || c == '\\') return 1;
  if (c < 0x80) return 0;
  if (c < 0xC2) return 5;  // continuation byte or overlong lead
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  if (c < 0xF5) return 4;
  return 5;
}

struct ByteClasses {
  unsigned char table[256];
  constexpr ByteClasses() : table{} {
    for (int c = 0; c < 256; ++c) table[c] = byte_class(static_cast<unsigned char>(c));
  }
};
constexpr ByteClasses kClasses;

constexpr bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Checks the sequence of `length` bytes at `p` (lead byte included).
bool valid_sequence(const unsigned char* p, int length) {
  const unsigned char lead = p[0];
  const unsigned char second = p[1];
  switch (length) {
    case 2:
      return continuation(second);
    case 3:
      if (lead == 0xE0 && second < 0xA0) return false;   // overlong
      if (lead == 0xED && second > 0x9F) return false;   // surrogate
      return continuation(second) && continuation(p[2]);
    default:
      if (lead == 0xF0 && second < 0x90) return false;   // overlong
      if (lead == 0xF4 && second > 0x8F) return false;   // above U+10FFFF
      return continuation(second) && continuation(p[2]) && continuation(p[3]);
  }
}

void append_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out.append("\\\"", 2); return;
    case '\\': out.append("\\\\", 2); return;
    case '\b': out.append("\\b", 2); return;
    case '\f': out.append("\\f", 2); return;
    case '\n': out.append("\\n", 2); return;
    case '\r': out.append("\\r", 2); return;
    case '\t': out.append("\\t", 2); return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0f]};
      out.append(escaped, 6);
    }
  }
}

}  // namespace

bool append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  while (i < n) {
    const unsigned char cls = kClasses.table[p[i]];
    if (cls == 0) {
      ++i;
    } else if (cls == 1) {
      out.append(text.data() + run, i - run);
      append_escape(out, p[i]);
      run = ++i;
    } else if (cls != 5 && i + cls <= n && valid_sequence(p + i, cls)) {
      i += cls;
    } else {
      out.resize(start);
      return false;
    }
  }
  out.append(text.data() + run, n - run);
  out.push_back('"');
  return true;
}

void append_json_integer(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_json_real(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.append("null", 4);
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace shell::sql
