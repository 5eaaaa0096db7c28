#include "shell/plugins/sql/json_text.hpp"

#include <charconv>
#include <cmath>

#include "shell/core/utf8.hpp"

namespace shell::sql {

namespace {

// 0: copied as is; 1: needs an escape; 2: starts a sequence outside ASCII.
constexpr unsigned char byte_class(unsigned char c) {
  if (c < 0x20 || c == '"' || c == '\\') return 1;
  return c < 0x80 ? 0 : 2;
}

struct ByteClasses {
  unsigned char table[256];
  constexpr ByteClasses() : table{} {
    for (int c = 0; c < 256; ++c) table[c] = byte_class(static_cast<unsigned char>(c));
  }
};
constexpr ByteClasses kClasses;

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
    } else if (const std::size_t length = utf8_sequence_length(p + i, n - i); length != 0) {
      i += length;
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
