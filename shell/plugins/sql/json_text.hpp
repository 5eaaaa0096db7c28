// Writing JSON text by hand for the select answers (chosen by the benchmark
// in bench/: a DOM and its dump cost more than the engine's own reading).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell::sql {

// Appends `text` as a JSON string. Returns false and appends nothing when the
// bytes are not valid UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included).
bool append_json_string(std::string& out, std::string_view text);

void append_json_integer(std::string& out, std::int64_t value);

// Shortest text that reads back as the same double; null when not finite.
void append_json_real(std::string& out, double value);

}  // namespace shell::sql
