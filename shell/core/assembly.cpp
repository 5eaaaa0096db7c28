/*
 * Builds the per-run Assembly. Plug-in setups run first, then the router takes ownership of the
 * plug-ins, the page scripts are gathered from the router's copies, and a fresh call token is
 * placed inside the bridge script. A failing setup or token read returns an error text instead of
 * an Assembly.
 */
#include "shell/core/assembly.hpp"

#include <exception>
#include <stdexcept>

#include "shell/core/call_token.hpp"
#include "shell/page/scripts.hpp"

namespace shell {
namespace {

std::string set_up_plugins(const std::vector<Plugin>& plugins, const AppConfig& config) {
  for (const auto& plugin : plugins) {
    try {
      if (plugin.setup) plugin.setup(config);
    } catch (const std::exception& e) {
      return "setting up the plug-in " + plugin.name + " failed: " + e.what();
    }
  }
  return "";
}

std::vector<std::string_view> page_scripts(const std::vector<Plugin>& plugins) {
  // The invoke script is always first; a plug-in with an empty page_script adds nothing.
  std::vector<std::string_view> scripts{invoke_script()};
  for (const auto& plugin : plugins) {
    if (!plugin.page_script.empty()) scripts.emplace_back(plugin.page_script);
  }
  return scripts;
}

// The bridge reads the token from a constant declared before it, in its own scope.
std::string bridge_script(const std::string& call_token) {
  return "{\nconst shellCallToken = '" + call_token + "';\n" + std::string(ipc_bridge_script()) +
         "\n}\n";
}

}  // namespace

std::variant<Assembly, std::string> assemble(std::vector<Plugin> plugins, const AppConfig& config,
                                             const Grants& grants) {
  if (auto error = set_up_plugins(plugins, config); !error.empty()) return error;
  Assembly assembly;
  assembly.router = std::make_unique<Router>(std::move(plugins), grants);
  // Scripts are taken from the router's plug-ins, not the moved-from vector, because the
  // string_views must point at strings that outlive this call.
  assembly.page_scripts = page_scripts(assembly.router->plugins());
  try {
    assembly.call_token = make_call_token();
  } catch (const std::runtime_error& e) {
    return std::string(e.what());
  }
  assembly.bridge_script = bridge_script(assembly.call_token);
  return assembly;
}

}  // namespace shell
