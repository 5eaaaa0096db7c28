/*
 * Stores a window label on a web view as object data and reads it back, together with the view's
 * current URI, into a Caller.
 */
#include "shell/webkit/caller.hpp"

#include "shell/webkit/local_origin.hpp"

namespace shell::gtk {
namespace {
constexpr const char* kLabelKey = "shell-window-label";
}

void set_view_label(WebKitWebView* view, const std::string& label) {
  // The view owns the copied label and frees it with g_free when the data is replaced or the view
  // is finalized.
  g_object_set_data_full(G_OBJECT(view), kLabelKey, g_strdup(label.c_str()), g_free);
}

Caller caller_of(WebKitWebView* view) {
  Caller caller;
  if (view == nullptr) return caller;
  if (const auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kLabelKey))) {
    caller.window_label = label;
    caller.webview_label = label;
  }
  // Every frame's document is local too: navigation elsewhere is refused.
  const char* uri = webkit_web_view_get_uri(view);
  caller.local = uri != nullptr && is_local_uri(uri);
  return caller;
}

}  // namespace shell::gtk
