// The page scripts the shell installs at document start, embedded at build
// time from the .js files beside this header.
#pragma once

#include <string_view>

namespace shell {

std::string_view invoke_script();  // window.__SHELL__.invoke and its channels
std::string_view dialog_script();  // alert and confirm as native boxes
std::string_view opener_script();  // link clicks to the system handler
// The fallback channel's far end, in the top-level document's own script world.
std::string_view ipc_bridge_script();

}  // namespace shell
