/*
 * Finds the user's configuration directory, preferring $XDG_CONFIG_HOME, then $HOME, then the
 * password entry of the real user id.
 */
#include "shell/plugins/sql/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace shell::sql {

namespace {

std::optional<std::filesystem::path> home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The buffer is 16 KiB; an entry that needs more makes the lookup fail, and the result is
  // nothing.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> user_config_dir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    std::filesystem::path path(xdg);
    // A relative value such as "cfg" is ignored, and the home directory's .config is used instead.
    if (path.is_absolute()) return path;
  }
  if (auto home = home_dir()) return *home / ".config";
  return std::nullopt;
}

}  // namespace shell::sql
