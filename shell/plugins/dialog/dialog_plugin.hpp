// The dialog bridge "dialog": message boxes, yes/no questions and the save
// dialog, shown through a backend (GTK in the application, scripted in tests).
#pragma once

#include <memory>

#include "shell/core/allowed_files.hpp"
#include "shell/core/plugin.hpp"
#include "shell/plugins/dialog/backend.hpp"

namespace shell {

// "open" is granted but not built: the router answers it as not implemented.
// A confirmed save adds its file to `allowed`.
Plugin make_dialog_plugin(std::shared_ptr<DialogBackend> backend,
                          std::shared_ptr<AllowedFiles> allowed);

}  // namespace shell
