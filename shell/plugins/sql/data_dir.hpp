// Where the per-user configuration lives: $XDG_CONFIG_HOME when it is an
// absolute path, else the home directory's .config (read anew at each call).
#pragma once

#include <filesystem>
#include <optional>

namespace shell::sql {

std::optional<std::filesystem::path> user_config_dir();

}  // namespace shell::sql
