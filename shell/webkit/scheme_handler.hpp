// The local scheme: documents from the embedded table, and the request
// channel POST /ipc/<command> into the router.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/core/assets.hpp"
#include "shell/core/router.hpp"

namespace shell::gtk {

// `assets` and `router` must outlive `context`. Calls on the request channel
// run only with `call_token` (see shell/core/call_token.hpp).
void register_local_scheme(WebKitWebContext* context, const AssetTable& assets, Router& router,
                           const std::string& call_token);

}  // namespace shell::gtk
