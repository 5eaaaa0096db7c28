// The shell's GTK message boxes: modal on their owner and gone with it, with
// the title given and the icon of their kind. Main thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/plugins/dialog/backend.hpp"

namespace shell::gtk {

// Shows `dialog` and calls `on_response` exactly once: with the button's
// response, or with GTK_RESPONSE_NONE when the dialog goes away unanswered
// (its owner closed). The dialog is destroyed after the response.
void show_dialog(GtkWidget* dialog, std::function<void(int)> on_response);

// A message box of `request`, titled `request.title` as it stands.
void show_message_box(GtkWindow* owner, const MessageRequest& request,
                      std::function<void(int)> on_response);

}  // namespace shell::gtk
