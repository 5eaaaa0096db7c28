// One top-level window of the configuration with its web view showing the
// configured document of the local origin.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/config.hpp"
#include "shell/core/router.hpp"

namespace shell::gtk {

struct AppWindow {
  GtkWindow* window;  // owned by GTK until destroyed
  WebKitWebView* view;
};

// `scripts` are installed at document start in this order, in every frame;
// `bridge_script` in the top-level document only. An error text when the icon
// or the window cannot be made.
std::variant<AppWindow, std::string> create_app_window(const WindowConfig& config,
                                                       WebKitWebContext* context,
                                                       const std::vector<std::string_view>& scripts,
                                                       const std::string& bridge_script,
                                                       const Icon& icon, Router& router);

}  // namespace shell::gtk
