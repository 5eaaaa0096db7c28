// Compiled-in application configuration and the context handed to the shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/assets.hpp"
#include "shell/core/grants.hpp"

namespace shell {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre, build;
};
SemVer parse_semver(const std::string& text);  // throws std::invalid_argument

// One window to open; the defaults give a visible, resizable, decorated 800 by 600 window labelled
// "main" that loads index.html.
struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";
  std::string title;
  double width = 800, height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;
  bool center = false;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, shadow = true;
  bool visible = true, focus = true, focusable = true;
  bool fullscreen = false, maximized = false, transparent = false;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool content_protected = false, skip_taskbar = false;
  bool drag_drop_enabled = true, zoom_hotkeys_enabled = false;
  bool incognito = false, use_https_scheme = false, javascript_disabled = false;
  bool allow_link_preview = true;
};

struct BuildConfig {
  std::string dev_url;        // parsed as a URL while the context is built
  std::string frontend_dist;  // "../dist"
};

// Settings compiled into the program; windows lists the windows that Builder::run creates from the
// configuration.
struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::optional<std::string> csp;  // none
  BuildConfig build;
  std::vector<std::string> bundle_icons;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;
};

// An image as raw RGBA at 4 bytes per pixel, so a 32 by 32 icon takes 4,096 bytes.
struct Icon {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// Everything Builder::run consumes: the configuration, embedded assets, icon, package data and the
// grants checked for each command. A caller may edit the grants before handing the context over,
// as the benchmark does when it adds its mark grant.
struct Context {
  AppConfig config;
  AssetTable assets;
  Icon default_window_icon;
  PackageInfo package_info;
  Grants grants;
};

}  // namespace shell
