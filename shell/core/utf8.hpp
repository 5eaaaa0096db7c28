// UTF-8 as the host accepts it: well-formed sequences only, so no overlong
// forms, no surrogate halves and nothing above U+10FFFF. One definition for
// header values and for the text of database answers.
#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

// The length (1 to 4) of the well-formed sequence that starts at `p`, of which
// `available` (at least 1) bytes may be read; 0 when none starts there.
// Inline: the select answers call it for every character outside ASCII.
inline std::size_t utf8_sequence_length(const unsigned char* p, std::size_t available) {
  const unsigned char lead = p[0];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  if (lead < 0xC2) return 0;  // continuation byte or overlong lead
  if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
  } else if (lead < 0xF5) {
    length = 4;
  } else {
    return 0;
  }
  if (available < length) return 0;
  const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  const unsigned char second = p[1];
  switch (length) {
    case 2: return continuation(second) ? 2 : 0;
    case 3:
      if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
      if (lead == 0xED && second > 0x9F) return 0;  // surrogate
      return continuation(second) && continuation(p[2]) ? 3 : 0;
    default:
      if (lead == 0xF0 && second < 0x90) return 0;  // overlong
      if (lead == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
      return continuation(second) && continuation(p[2]) && continuation(p[3]) ? 4 : 0;
  }
}

inline bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = utf8_sequence_length(p + i, bytes.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace shell
