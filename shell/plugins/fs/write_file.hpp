// "plugin:fs|write_file": the bytes of the call into a file the user chose.
#pragma once

#include "shell/core/allowed_files.hpp"
#include "shell/core/request.hpp"

namespace shell {

Response write_file(const Request& request, const AllowedFiles& files);

}  // namespace shell
