/*
 * Decides whether a path may be written. It may when the path is in the allowed-file set or
 * matches a glob in the scope's allow list, and no glob in the deny list matches it.
 */
#include "shell/plugins/fs/path_scope.hpp"

#include "shell/core/grants.hpp"

namespace shell {
namespace {

bool covered_by(const nlohmann::json& scope, const char* list, const std::string& path) {
  if (!scope.is_object()) return false;
  const auto entries = scope.find(list);
  if (entries == scope.end() || !entries->is_array()) return false;
  for (const auto& entry : *entries) {
    const nlohmann::json* pattern = &entry;
    // An object entry gives its glob under "path". Entries without that key, and patterns that are
    // not strings, are skipped.
    if (entry.is_object()) {
      const auto it = entry.find("path");
      if (it == entry.end()) continue;
      pattern = &*it;
    }
    if (pattern->is_string() && glob_match(pattern->get<std::string>(), path)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool fs_path_allowed(const std::string& path, const AllowedFiles& files,
                     const nlohmann::json& scope) {
  // Deny wins even over a file picked in the dialog.
  const bool allowed = files.contains(path) || covered_by(scope, "allow", path);
  return allowed && !covered_by(scope, "deny", path);
}

}  // namespace shell
