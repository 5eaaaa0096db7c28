// The one fixed origin under which the shell serves the embedded documents:
// zentrivo://localhost. The same in every build, so browser storage tied to it
// survives updates.
#pragma once

#include <string>
#include <string_view>

namespace shell::gtk {

inline constexpr std::string_view kLocalScheme = "zentrivo";
inline constexpr std::string_view kLocalHost = "localhost";

// "zentrivo://localhost", as an Origin header names it.
std::string local_origin();

// "zentrivo://localhost/" + the application path ("index.html").
std::string local_url(std::string_view app_path);

// True for addresses on the local origin (any path, query or fragment).
bool is_local_uri(std::string_view uri);

}  // namespace shell::gtk
