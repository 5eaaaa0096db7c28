#include "shell/plugins/fs/fs_plugin.hpp"

#include "shell/core/allowed_files.hpp"
#include "shell/plugins/fs/write_file.hpp"

namespace shell {

Plugin make_fs_plugin() {
  Plugin plugin;
  plugin.name = "fs";
  plugin.commands["write_file"] = [](const Request& request) {
    return write_file(request, process_allowed_files());
  };
  return plugin;
}

}  // namespace shell
