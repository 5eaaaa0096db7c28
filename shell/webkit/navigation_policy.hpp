// The web view stays on the application's documents: navigation elsewhere and
// new windows are refused (links reach the desktop through the opener bridge
// instead), and a top document that is not one of them is replaced by the
// start page.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace shell::gtk {

// A document of the local origin; a command address is none.
bool is_application_document(std::string_view uri);

// What a frame may navigate to: an application document, or the empty
// documents frames start with (about:blank, about:srcdoc).
bool navigation_allowed(std::string_view uri);

void keep_on_local_origin(WebKitWebView* view, const std::string& start_uri);

}  // namespace shell::gtk
