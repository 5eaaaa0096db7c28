// The fallback channel: window.webkit.messageHandlers.ipc.postMessage(msg),
// answered through the message's reply.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/core/router.hpp"

namespace shell::gtk {

inline constexpr const char* kScriptChannelName = "ipc";

// Registers the handler on `view`'s content manager; `router` must outlive it.
void install_script_channel(WebKitWebView* view, Router& router);

}  // namespace shell::gtk
