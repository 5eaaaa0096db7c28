// The fallback channel: window.webkit.messageHandlers.ipc.postMessage(msg),
// answered through the message's reply. The handler lives in a script world of
// its own, where only the bridge script runs, and only in the top frame: so a
// frame inside the page (a sandboxed one, of another origin) cannot post.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/core/router.hpp"

namespace shell::gtk {

inline constexpr const char* kScriptChannelName = "ipc";
inline constexpr const char* kScriptChannelWorld = "shell-ipc";

// Registers the handler on `view`'s content manager and installs
// `bridge_script` beside it; `router` must outlive it. The bridge posts each
// message as its JSON text: a nested object handed to the engine could take
// the page's process down before the host sees its depth.
void install_script_channel(WebKitWebView* view, Router& router, const std::string& bridge_script);

}  // namespace shell::gtk
