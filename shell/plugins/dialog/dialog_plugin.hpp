// The dialog bridge "dialog": message boxes, yes/no questions and the save
// dialog, shown through a backend (GTK in the application, scripted in tests).
#pragma once

#include <memory>

#include "shell/core/plugin.hpp"
#include "shell/plugins/dialog/backend.hpp"

namespace shell {

// "open" is granted but not built: the router answers it as not implemented.
Plugin make_dialog_plugin(std::shared_ptr<DialogBackend> backend);

}  // namespace shell
