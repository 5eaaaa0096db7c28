/*
 * Checks an address against the opener scope: it needs a match in allow and none in deny. A scope
 * without allow entries permits nothing.
 */
#include "shell/plugins/opener/url_scope.hpp"

#include "shell/core/grants.hpp"

namespace shell {
namespace {

bool matches_any(const nlohmann::json& scope, const char* list, const std::string& url) {
  if (!scope.is_object()) return false;
  const auto entries = scope.find(list);
  if (entries == scope.end() || !entries->is_array()) return false;
  for (const auto& entry : *entries) {
    // Only objects with a string "url" count. A bare glob text, which the file-system scope
    // accepts, is skipped here.
    if (!entry.is_object()) continue;
    const auto pattern = entry.find("url");
    if (pattern != entry.end() && pattern->is_string() &&
        glob_match(pattern->get<std::string>(), url)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool opener_url_allowed(const std::string& url, const nlohmann::json& scope) {
  return matches_any(scope, "allow", url) && !matches_any(scope, "deny", url);
}

}  // namespace shell
