// The bridges and the page scripts put together once, for every host: the
// application's window shell and the browser tests' host run the same
// set-up, router and script order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/config.hpp"
#include "shell/core/plugin.hpp"
#include "shell/core/router.hpp"

namespace shell {

struct Assembly {
  std::unique_ptr<Router> router;
  // Installed at document start in this order: the invoke script, then each
  // bridge's own in registration order. They point into the router's plug-ins.
  std::vector<std::string_view> page_scripts;
  // This run's secret for the request channel, and the fallback's bridge
  // script that hands it to the page's invoke: installed in the top-level
  // document only, never among the page scripts that every frame gets.
  std::string call_token;
  std::string bridge_script;
};

// Runs every plug-in's setup with the configuration first (a bridge may need
// it before any command), then builds the router over the plug-ins and the
// grants. The error text of the first setup that fails, naming its plug-in.
std::variant<Assembly, std::string> assemble(std::vector<Plugin> plugins, const AppConfig& config,
                                             const Grants& grants);

}  // namespace shell
