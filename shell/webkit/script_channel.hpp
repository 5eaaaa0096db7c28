// The fallback channel: window.webkit.messageHandlers.ipc.postMessage(msg),
// answered through the message's reply. The handler lives in a script world of
// its own, where only the bridge script runs, and only in the top frame: so a
// frame inside the page (a sandboxed one, of another origin) cannot post.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/core/router.hpp"

namespace shell::gtk {

inline constexpr const char* kScriptChannelName = "ipc";
inline constexpr const char* kScriptChannelWorld = "shell-ipc";

// Registers the handler on `view`'s content manager; `router` must outlive it.
void install_script_channel(WebKitWebView* view, Router& router);

}  // namespace shell::gtk
