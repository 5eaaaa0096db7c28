/*
 * Creates the identifier's directories under the user's data and cache directories, then builds a
 * website data manager on them and a web context on that manager. If a directory cannot be made,
 * an error text is returned instead of a profile.
 */
#include "shell/webkit/web_profile.hpp"

#include <cerrno>
#include <cstring>

namespace shell::gtk {
namespace {

std::string under(const char* base, const std::string& identifier) {
  CharPtr path(g_build_filename(base, identifier.c_str(), nullptr));
  return path.get();
}

bool make_directory(const std::string& path, std::string& error) {
  // Mode 0700 limits the directories to the user, and a directory that already exists also counts
  // as success.
  if (g_mkdir_with_parents(path.c_str(), 0700) == 0) return true;
  error = "cannot create " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::variant<WebProfile, std::string> make_web_profile(const std::string& identifier) {
  // Refused, because an empty name would place the profile directly in the base directories.
  if (identifier.empty()) return std::string("the application identifier is empty");
  WebProfile profile;
  profile.data_directory = under(g_get_user_data_dir(), identifier);
  const std::string cache_directory = under(g_get_user_cache_dir(), identifier);
  std::string error;
  // The cache directory is tried only after the data directory succeeds, so error holds the first
  // failure.
  if (!make_directory(profile.data_directory, error) || !make_directory(cache_directory, error)) {
    return error;
  }
  profile.data = adopt(
      webkit_website_data_manager_new("base-data-directory", profile.data_directory.c_str(),
                                      "base-cache-directory", cache_directory.c_str(), nullptr));
  profile.context = adopt(webkit_web_context_new_with_website_data_manager(profile.data.get()));
  // One local application: no page cache across origins is worth the memory.
  webkit_web_context_set_cache_model(profile.context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return profile;
}

}  // namespace shell::gtk
