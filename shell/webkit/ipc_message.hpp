// The two channels' wire forms, turned into router requests and back. No GTK
// here: the URI-scheme handler and the script-message handler only move bytes.
#pragma once

#include <cstdint>
#include <functional>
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

// What marks a request-channel call as the page's own: the origin the host
// serves the page under, and this run's call token.
struct OwnDocument {
  std::string origin;  // "zentrivo://localhost", "http://127.0.0.1:PORT"
  std::string call_token;
};

// True when an Origin header, if the engine sent one, names `own.origin` and
// the call token header holds `own.call_token`.
bool from_own_document(const HeaderList& headers, const OwnDocument& own);

// Reads the call's body; called only for a call that is the own document's.
using BodyReader = std::function<std::vector<std::uint8_t>()>;

// Request channel: POST /ipc/<encoded command> with the caller's headers. The
// method and the command name are read first; a call that is not from the own
// document is then refused as an ungranted command without its body being
// read, and the token does not travel on to the bridge. A call without a
// command name is invoke's probe of the channel: answered null, it runs
// nothing.
Parsed from_http(std::string_view method, std::string_view encoded_command,
                 const HeaderList& headers, const BodyReader& read_body, const Caller& caller,
                 const OwnDocument& own);

// The answer to a posted message that is not a text.
inline constexpr const char* kMessageNotText = "消息必须是 JSON 文本";

// Fallback channel: the JSON text of {command, headers, contentType, body},
// body being JSON text, or Base64 of the bytes for application/octet-stream.
Parsed from_message(const std::string& message_json, const Caller& caller);

// The fallback's reply {ok, contentType, body}, as JSON text: a JSON answer is
// the body itself, a text answer a string, bytes a string of Base64.
std::string reply_json(const Response& response);

// The request channel's answer headers besides the body.
std::string invoke_status(const Response& response);  // "ok" / "error"

}  // namespace shell::ipc
