// One path for both channels: a malformed call is answered at once; a request
// runs on the router's worker and is answered back on the GTK main thread.
#pragma once

#include <functional>

#include "shell/core/router.hpp"
#include "shell/webkit/ipc_message.hpp"

namespace shell::gtk {

// Call on the main thread. `answer` runs on the main thread and is dropped
// there too, so the WebKit objects it holds are released where they live. The
// response is handed over, so a large answer's body moves on without a copy.
void route_and_answer(Router& router, ipc::Parsed parsed, std::function<void(Response)> answer);

}  // namespace shell::gtk
