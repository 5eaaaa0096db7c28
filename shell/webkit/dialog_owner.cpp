/*
 * Keeps one window pointer registered as a GObject weak pointer, so GLib resets it to null once
 * that window is finalized.
 */
#include "shell/webkit/dialog_owner.hpp"

namespace shell::gtk {
namespace {
GtkWindow* owner = nullptr;
}

void set_dialog_owner(GtkWindow* window) {
  if (owner != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(owner), reinterpret_cast<gpointer*>(&owner));
  owner = window;
  if (owner != nullptr)
    g_object_add_weak_pointer(G_OBJECT(owner), reinterpret_cast<gpointer*>(&owner));
}

GtkWindow* dialog_owner() { return owner; }

}  // namespace shell::gtk
