// Parses "plugin:<bridge>|<command>", checks the grants before anything else,
// dispatches to the bridge on a worker thread and turns every failure into the
// error text the page expects. Never throws past itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/core/grants.hpp"
#include "shell/core/plugin.hpp"

namespace shell {

class Router {
 public:
  Router(std::vector<Plugin> plugins, Grants grants, unsigned workers = 4);
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Synchronous: check, dispatch and answer on the calling thread.
  Response call(Request request) const;

  // Asynchronous: the handler runs on a worker thread; `done` is called on
  // that worker thread (the window layer hops back to the GTK main thread).
  void dispatch(Request request, std::function<void(Response)> done);

  const std::vector<Plugin>& plugins() const;
  const Grants& grants() const;

  // Runs every plugin's on_exit once.
  void shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Splits "plugin:sql|select" into ("sql", "select"); false when malformed.
bool split_command(const std::string& command, std::string& plugin, std::string& name);

}  // namespace shell
