// Percent-decoding: strict for header values (the page encodes them with
// encodeURIComponent, so a stray "%" is an error), lenient for document paths
// (a stray "%" stays as it is).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The decoded bytes, or nothing when an escape is not "%" + two hex digits.
std::optional<std::string> percent_decode(std::string_view text);

// Decodes every "%" + two hex digits; anything else is kept literally.
std::string percent_decode_lenient(std::string_view text);

}  // namespace shell
