// The persistent web profile: one WebKit context whose data (browser storage
// among it) lives under $XDG_DATA_HOME/<identifier> and survives restarts.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <variant>

#include "shell/webkit/gobject_ptr.hpp"

namespace shell::gtk {

struct WebProfile {
  GObjectPtr<WebKitWebsiteDataManager> data;
  GObjectPtr<WebKitWebContext> context;
  std::string data_directory;
};

// An error text when the directories cannot be made.
std::variant<WebProfile, std::string> make_web_profile(const std::string& identifier);

}  // namespace shell::gtk
