#include "shell/plugins/sql/json_text.hpp"

#include <algorithm>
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

// True when none of the eight bytes at `p` needs an escape or is part of a
// multi-byte sequence: each byte is at least 0x20, below 0x80, and neither a
// quote nor a backslash.
inline bool plain_ascii8(const unsigned char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  const auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return ((((x - kOnes * 0x20) | x) & kHighs) | has_zero(x ^ (kOnes * '"')) |
          has_zero(x ^ (kOnes * '\\'))) == 0;
}

inline char* write_escape(char* w, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  *w++ = '\\';
  switch (c) {
    case '"': *w++ = '"'; return w;
    case '\\': *w++ = '\\'; return w;
    case '\b': *w++ = 'b'; return w;
    case '\f': *w++ = 'f'; return w;
    case '\n': *w++ = 'n'; return w;
    case '\r': *w++ = 'r'; return w;
    case '\t': *w++ = 't'; return w;
    default:
      *w++ = 'u';
      *w++ = '0';
      *w++ = '0';
      *w++ = kHex[c >> 4];
      *w++ = kHex[c & 0x0f];
      return w;
  }
}

// Texts are escaped in slices, so that the room asked for stays in
// proportion to the slice whatever the length of the text.
constexpr std::size_t kSlice = 4096;
// An escape writes six bytes for one. A sequence begun at the end of a slice
// runs past it, but writes no more than the six its lead byte was given.
constexpr std::size_t kWorstPerByte = 6;

// How far ahead of the cursor room is made writable at a time.
constexpr std::size_t kWindow = 64 * 1024;

}  // namespace

JsonOut::JsonOut(std::string text, std::size_t expected) : text_(std::move(text)) {
  const std::size_t used = text_.size();
  text_.reserve(std::max(expected, used));
  cursor_ = text_.data() + used;
  end_ = cursor_;
}

void JsonOut::grow(std::size_t n) {
  const std::size_t used = size();
  if (used + n > text_.capacity()) {
    // Cut the room not yet written first, so that growing does not copy it.
    text_.resize(used);
    text_.reserve(std::max(used + n, 2 * text_.capacity()));
  }
  // Only a window ahead of the cursor is made writable (resizing fills it):
  // memory reserved but never reached is never touched.
  text_.resize(std::min(text_.capacity(), used + std::max(n, kWindow)));
  cursor_ = text_.data() + used;
  end_ = text_.data() + text_.size();
}

std::string JsonOut::take() && {
  text_.resize(size());
  return std::move(text_);
}

bool write_json_string(JsonOut& out, std::string_view text) {
  const std::size_t start = out.size();
  out.put('"');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t stop = std::min(n, i + kSlice);
    char* w = out.room((stop - i) * kWorstPerByte);
    std::size_t run = i;  // start of the bytes not yet copied
    while (i < stop) {
      if (i + 8 <= stop && plain_ascii8(p + i)) {
        i += 8;
        continue;
      }
      const unsigned char cls = kClasses.table[p[i]];
      if (cls == 0) {
        ++i;
      } else if (cls == 1) {
        w = write_escape(copy_bytes(w, p + run, i - run), p[i]);
        run = ++i;
      } else if (const std::size_t length = utf8_sequence_length(p + i, n - i); length != 0) {
        i += length;
      } else {
        out.truncate(start);
        return false;
      }
    }
    out.advance(copy_bytes(w, p + run, i - run));
  }
  out.put('"');
  return true;
}

void write_json_integer(JsonOut& out, std::int64_t value) {
  constexpr std::size_t kLongest = 20;  // -9223372036854775808
  char* w = out.room(kLongest);
  out.advance(std::to_chars(w, w + kLongest, value).ptr);
}

void write_json_real(JsonOut& out, double value) {
  if (!std::isfinite(value)) {
    out.put("null");
    return;
  }
  constexpr std::size_t kLongest = 32;  // the shortest form is at most 24
  char* w = out.room(kLongest);
  out.advance(std::to_chars(w, w + kLongest, value).ptr);
}

}  // namespace shell::sql
