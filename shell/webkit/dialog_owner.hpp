// The window that owns the native dialogs: the main window while it exists.
// Main thread only.
#pragma once

#include <gtk/gtk.h>

namespace shell::gtk {

// Remembered weakly: once the window is destroyed the owner reads as null.
void set_dialog_owner(GtkWindow* window);
GtkWindow* dialog_owner();

}  // namespace shell::gtk
