// Bounds-checked little-endian reads over a byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace winres {

// Thrown by every reader here when the input does not have the expected shape.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A view only: the buffer it is built from must outlive it.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t size() const { return data_.size(); }

  std::span<const std::uint8_t> slice(std::size_t at, std::size_t n) const {
    need(at, n);
    return data_.subspan(at, n);
  }
  std::uint8_t u8(std::size_t at) const { return read(at, 1); }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(read(at, 2)); }
  std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(read(at, 4)); }
  std::uint64_t u64(std::size_t at) const { return read(at, 8); }

  // A NUL-terminated UTF-16 text starting at `at`; `end` receives the offset
  // after the terminator. Only the ASCII range occurs in these resources.
  std::string utf16z(std::size_t at, std::size_t* end) const {
    std::string text;
    for (;; at += 2) {
      // A text without a terminator before the end throws through this read.
      const std::uint16_t c = u16(at);
      if (c == 0) break;
      text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    *end = at + 2;
    return text;
  }

 private:
  void need(std::size_t at, std::size_t n) const {
    // Testing at first keeps size minus at from wrapping, and comparing n with the remainder
    // avoids at plus n overflowing; a zero-length read exactly at the end passes.
    if (at > data_.size() || n > data_.size() - at) {
      throw FormatError("read past the end at offset " + std::to_string(at));
    }
  }
  std::uint64_t read(std::size_t at, std::size_t n) const {
    need(at, n);
    std::uint64_t v = 0;
    // Builds the value from the highest byte down, so bytes 34 12 read as u16 give 0x1234.
    for (std::size_t i = n; i-- > 0;) v = v << 8 | data_[at + i];
    return v;
  }

  std::span<const std::uint8_t> data_;
};

// Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
inline std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

}  // namespace winres
