#include "shell/webkit/navigation_policy.hpp"

#include <cstdio>

#include "shell/webkit/ipc_message.hpp"
#include "shell/webkit/local_origin.hpp"

namespace shell::gtk {
namespace {

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && navigation_allowed(uri)) return FALSE;
  std::fprintf(stderr, "shell: navigation to %s refused\n", uri != nullptr ? uri : "(none)");
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The engine does not say which frame a navigation is for, so an empty
// document passes the policy above for the top document too; and the page's
// own script may still navigate it there (a frame cannot: every document is
// served sandboxed without top navigation). Once one is in, the start page
// takes its place.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri != nullptr && is_application_document(uri)) return;
  const auto* start_uri = static_cast<const std::string*>(data);
  std::fprintf(stderr, "shell: the top document became %s; loading %s again\n",
               uri != nullptr ? uri : "(none)", start_uri->c_str());
  webkit_web_view_load_uri(view, start_uri->c_str());
}

}  // namespace

bool is_application_document(std::string_view uri) {
  if (!is_local_uri(uri)) return false;
  const auto path = uri.substr(local_origin().size());
  return path.substr(0, ipc::kPathPrefix.size()) != ipc::kPathPrefix;
}

bool navigation_allowed(std::string_view uri) {
  return is_application_document(uri) || uri == "about:blank" || uri == "about:srcdoc";
}

void keep_on_local_origin(WebKitWebView* view, const std::string& start_uri) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
  g_signal_connect_data(
      view, "load-changed", G_CALLBACK(on_load_changed), new std::string(start_uri),
      [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace shell::gtk
