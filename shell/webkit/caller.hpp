// Who is calling from a web view: the label of its window and whether the
// document it shows is on the local origin.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/core/request.hpp"

namespace shell::gtk {

void set_view_label(WebKitWebView* view, const std::string& label);

// A view without a label, or null, calls as a stranger: no window, not local.
Caller caller_of(WebKitWebView* view);

}  // namespace shell::gtk
