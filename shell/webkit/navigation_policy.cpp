#include "shell/webkit/navigation_policy.hpp"

#include <cstdio>
#include <string_view>

#include "shell/webkit/local_origin.hpp"

namespace shell::gtk {
namespace {

bool allowed(std::string_view uri) {
  // Frames start empty; an empty frame has its parent's origin.
  return is_local_uri(uri) || uri == "about:blank" || uri == "about:srcdoc";
}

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
  if (uri != nullptr && allowed(uri)) return FALSE;
  std::fprintf(stderr, "shell: navigation to %s refused\n", uri != nullptr ? uri : "(none)");
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void keep_on_local_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
}

}  // namespace shell::gtk
