// Strict percent-decoding of header values (the page encodes them with
// encodeURIComponent); a stray "%" is an error, not a literal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The decoded bytes, or nothing when an escape is not "%" + two hex digits.
std::optional<std::string> percent_decode(std::string_view text);

bool is_valid_utf8(std::string_view bytes);

}  // namespace shell
