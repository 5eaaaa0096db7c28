// The window icon from the context's RGBA pixels.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>
#include <variant>

#include "shell/core/config.hpp"
#include "shell/webkit/gobject_ptr.hpp"

namespace shell::gtk {

// Null for an empty icon; an error text when the pixels do not fit the size.
std::variant<GObjectPtr<GdkPixbuf>, std::string> pixbuf_of(const Icon& icon);

}  // namespace shell::gtk
