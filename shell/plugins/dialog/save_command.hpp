// "plugin:dialog|save": the save-file dialog; a confirmed path becomes
// writable by the file-system bridge for the rest of the process.
#pragma once

#include "shell/core/allowed_files.hpp"
#include "shell/core/request.hpp"
#include "shell/plugins/dialog/backend.hpp"

namespace shell {

// The dialog the `options` argument asks for; throws ArgumentError.
SaveRequest save_request(const Request& request);

Response save_command(const Request& request, DialogBackend& backend, AllowedFiles& files);

}  // namespace shell
