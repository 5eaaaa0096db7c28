// A bridge as the shell sees it: a name, an optional page script and a table
// of commands. Handlers may block; the router runs them on worker threads.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "shell/core/config.hpp"
#include "shell/core/request.hpp"

namespace shell {

using Handler = std::function<Response(const Request&)>;

struct Plugin {
  std::string name;         // "sql", "dialog", "fs", "opener"
  std::string page_script;  // installed at document start; empty for none
  std::map<std::string, Handler> commands;
  // Called once with the configuration before the first command (the SQL
  // bridge learns the identifier that names the data directory).
  std::function<void(const AppConfig&)> setup;
  // Called once when the event loop has ended (the SQL bridge closes pools).
  std::function<void()> on_exit;
};

}  // namespace shell
