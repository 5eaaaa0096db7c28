// A window whose page loses its web process (a crash, the kernel's
// out-of-memory killer, an engine fault) loads the page again, with a line on
// the error stream; lost again soon after (page_loss_rule), it shows an error
// box and closes instead of looping.
#pragma once

#include <functional>
#include <string>

#include "shell/core/config.hpp"
#include "shell/webkit/app_window.hpp"

namespace shell::gtk {

// `product_name` titles the box. Once the box is dismissed, `on_give_up` is
// called with why, and then the window is destroyed. A loss while the window
// is being destroyed (our own close ending the process) is no loss.
void watch_page_loss(const AppWindow& window, const WindowConfig& config, std::string product_name,
                     std::function<void(std::string)> on_give_up);

}  // namespace shell::gtk
