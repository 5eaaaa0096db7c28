// The file-system bridge "fs": only "write_file"; its other granted commands
// are answered by the router as not implemented.
#pragma once

#include "shell/core/plugin.hpp"

namespace shell {

Plugin make_fs_plugin();

}  // namespace shell
