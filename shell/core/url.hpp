// An absolute URL split into its parts (scheme://host:port/path?query#fragment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

struct Url {
  std::string scheme;  // lower case
  std::string host;    // lower case; may be empty only for schemes without authority
  std::optional<std::uint16_t> port;
  std::string path;  // "/" when the URL has an authority and no path
  std::string query, fragment;
};

// Throws std::invalid_argument when the text is not an absolute URL.
Url parse_url(const std::string& text);

}  // namespace shell
