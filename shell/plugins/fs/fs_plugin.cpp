/*
 * Builds the "fs" plug-in, whose one command checks each write against the shared set of allowed
 * files.
 */
#include "shell/plugins/fs/fs_plugin.hpp"

#include "shell/plugins/fs/write_file.hpp"

namespace shell {

Plugin make_fs_plugin(std::shared_ptr<const AllowedFiles> allowed) {
  Plugin plugin;
  plugin.name = "fs";
  plugin.commands["write_file"] = [allowed = std::move(allowed)](const Request& request) {
    return write_file(request, *allowed);
  };
  return plugin;
}

}  // namespace shell
