// The two channels' wire forms, turned into router requests and back. No GTK
// here: the URI-scheme handler and the script-message handler only move bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/core/request.hpp"

namespace shell::ipc {

inline constexpr std::string_view kPathPrefix = "/ipc/";

// A request for the router, or the answer to give at once because the call
// itself is malformed.
using Parsed = std::variant<Request, Response>;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Request channel: POST /ipc/<encoded command> with the caller's headers.
Parsed from_http(std::string_view method, std::string_view encoded_command,
                 const HeaderList& headers, std::vector<std::uint8_t> body, const Caller& caller);

// Fallback channel: the JSON text of {command, headers, contentType, body},
// body being JSON text, or Base64 of the bytes for application/octet-stream.
Parsed from_message(const std::string& message_json, const Caller& caller);

// The fallback's reply {ok, contentType, body}, as JSON text: a JSON answer is
// the body itself, a text answer a string, bytes a string of Base64.
std::string reply_json(const Response& response);

// The request channel's answer headers besides the body.
std::string invoke_status(const Response& response);  // "ok" / "error"

}  // namespace shell::ipc
