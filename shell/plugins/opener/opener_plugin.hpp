// The opener bridge "opener": addresses to the desktop's default handler,
// within the opener scope of the grants.
#pragma once

#include <memory>

#include "shell/core/plugin.hpp"
#include "shell/plugins/opener/backend.hpp"

namespace shell {

// With `open_links` the plug-in brings the page script that sends the page's
// qualifying link clicks to "open_url".
Plugin make_opener_plugin(std::shared_ptr<OpenerBackend> backend, bool open_links);

}  // namespace shell
