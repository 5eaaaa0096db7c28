// The application builder of the window shell: plug-ins in registration order,
// then run with a context. Implemented by the GTK/WebKitGTK layer.
#pragma once

#include <string>
#include <vector>

#include "shell/core/config.hpp"
#include "shell/core/plugin.hpp"

namespace shell {

class Builder {
 public:
  Builder& plugin(Plugin p) {
    plugins_.push_back(std::move(p));
    return *this;
  }
  const std::vector<Plugin>& plugins() const { return plugins_; }

  // Creates the windows of the configuration and runs the event loop on the
  // calling thread. Returns an error description only when running fails,
  // or when a page kept losing its web process and was given up (after the
  // same orderly shutdown as a normal end); a normal end of the loop returns an
  // empty string.
  std::string run(Context context);

 private:
  std::vector<Plugin> plugins_;
};

}  // namespace shell
