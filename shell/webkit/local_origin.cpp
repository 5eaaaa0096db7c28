/*
 * Builds the fixed local origin and URLs under it, and tests whether an address belongs to that
 * origin by matching the prefix and then checking where it ends.
 */
#include "shell/webkit/local_origin.hpp"

namespace shell::gtk {

std::string local_origin() { return std::string(kLocalScheme) + "://" + std::string(kLocalHost); }

// Leading slashes are stripped, so "/index.html" and "index.html" both give exactly one slash
// after the host.
std::string local_url(std::string_view app_path) {
  while (!app_path.empty() && app_path.front() == '/') app_path.remove_prefix(1);
  return local_origin() + "/" + std::string(app_path);
}

bool is_local_uri(std::string_view uri) {
  const std::string prefix = local_origin();
  if (uri.substr(0, prefix.size()) != prefix) return false;
  // The origin must end here: "zentrivo://localhost.example" is another host.
  const auto rest = uri.substr(prefix.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace shell::gtk
