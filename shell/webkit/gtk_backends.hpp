// The desktop side of the dialog and opener bridges on GTK. Safe to call from
// worker threads: each call is carried out on the GTK main thread while the
// calling worker waits.
#pragma once

#include <memory>

#include "shell/plugins/dialog/backend.hpp"
#include "shell/plugins/opener/backend.hpp"

namespace shell {

// Message boxes and the save dialog, owned by the main window.
std::shared_ptr<DialogBackend> gtk_dialog_backend();

// The desktop's default handler for an address.
std::shared_ptr<OpenerBackend> gtk_opener_backend();

}  // namespace shell
