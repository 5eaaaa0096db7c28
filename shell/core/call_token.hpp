// A secret of this run that only the page's own invoke sends with a call on
// the request channel. A frame of another origin inside the page cannot read
// it, and a form post or a no-cors fetch cannot send a header of its own, so a
// call without it is not the page's.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The request header that carries it (lower case, as the channels store names).
inline constexpr std::string_view kCallTokenHeader = "shell-call-token";

// 32 bytes from the kernel's random source, as 64 hex digits. Throws
// std::runtime_error when the source cannot be read.
std::string make_call_token();

// Compares in time independent of where the texts differ.
bool same_token(std::string_view given, std::string_view expected);

}  // namespace shell
