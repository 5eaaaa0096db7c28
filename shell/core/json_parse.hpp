// Parsing the JSON texts that a page sends. A refusal says in the channel's
// own words what is wrong and where, never in the JSON library's, and a text
// nested deeper than any call needs is refused before it is parsed: later
// steps (binding a list back to JSON text) walk the value recursively.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace shell {

inline constexpr int kMaxJsonDepth = 64;

// The value, or an error text starting with `subject` ("请求体", "消息").
std::variant<nlohmann::json, std::string> parse_json(std::string_view text,
                                                     std::string_view subject);

}  // namespace shell
