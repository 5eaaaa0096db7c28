#include "shell/core/assembly.hpp"

#include <exception>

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
  std::vector<std::string_view> scripts{invoke_script()};
  for (const auto& plugin : plugins) {
    if (!plugin.page_script.empty()) scripts.emplace_back(plugin.page_script);
  }
  return scripts;
}

}  // namespace

std::variant<Assembly, std::string> assemble(std::vector<Plugin> plugins, const AppConfig& config,
                                             const Grants& grants) {
  if (auto error = set_up_plugins(plugins, config); !error.empty()) return error;
  Assembly assembly;
  assembly.router = std::make_unique<Router>(std::move(plugins), grants);
  assembly.page_scripts = page_scripts(assembly.router->plugins());
  return assembly;
}

}  // namespace shell
