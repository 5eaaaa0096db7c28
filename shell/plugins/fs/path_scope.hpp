// Whether the file-system bridge may touch a path: chosen in a save dialog of
// this process, or covered by the bridge's global allow scope, and denied by
// neither.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "shell/core/allowed_files.hpp"

namespace shell {

// `scope` is {"allow": [...], "deny": [...]} (null when the grants have
// none); an entry is a glob text or an object {"path": glob}.
bool fs_path_allowed(const std::string& path, const AllowedFiles& files,
                     const nlohmann::json& scope);

}  // namespace shell
