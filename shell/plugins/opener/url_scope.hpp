// Whether the opener bridge may hand an address to the desktop: it must match
// one of the scope's allow patterns and none of its deny patterns.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace shell {

// `scope` is {"allow": [{"url": glob}, ...], "deny": [...]}; null allows nothing.
bool opener_url_allowed(const std::string& url, const nlohmann::json& scope);

}  // namespace shell
