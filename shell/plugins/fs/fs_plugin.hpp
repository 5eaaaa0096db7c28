// The file-system bridge "fs": only "write_file"; its other granted commands
// are answered by the router as not implemented.
#pragma once

#include <memory>

#include "shell/core/allowed_files.hpp"
#include "shell/core/plugin.hpp"

namespace shell {

// Writes only where `allowed` (filled by the dialog bridge) or the scope lets it.
Plugin make_fs_plugin(std::shared_ptr<const AllowedFiles> allowed);

}  // namespace shell
