// The web view stays on the local origin: navigation elsewhere and new windows
// are refused (links reach the desktop through the opener bridge instead).
#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

void keep_on_local_origin(WebKitWebView* view);

}  // namespace shell::gtk
