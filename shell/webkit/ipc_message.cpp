/*
 * Converts the two IPC wire forms into Router requests, and a response back into the fallback
 * channel's JSON reply. from_http checks the method, the percent-decoding and the Origin and
 * call-token headers before it reads the body. from_message validates a JSON envelope and decodes
 * Base64 bodies. Both paths end in base_request and put_body, which pass octet-stream bodies as
 * raw bytes and any other body as JSON text for the router to parse later.
 */
#include "shell/webkit/ipc_message.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "shell/core/call_token.hpp"
#include "shell/core/grants.hpp"
#include "shell/core/json_parse.hpp"
#include "shell/core/router.hpp"

namespace shell::ipc {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";

struct GCharFree {
  void operator()(gchar* p) const { g_free(p); }
};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The media type alone, without parameters such as charset.
std::string media_type(std::string_view content_type) {
  // Keeps the part before any ';', strips all whitespace and lowercases it, e.g.
  // "Application/JSON; charset=utf-8" gives "application/json"; without a ';', npos keeps the
  // whole text.
  const auto semicolon = content_type.find(';');
  std::string type(content_type.substr(0, semicolon));
  type.erase(std::remove_if(type.begin(), type.end(),
                            [](unsigned char c) { return std::isspace(c) != 0; }),
             type.end());
  return lower(std::move(type));
}

bool is_bytes_type(std::string_view content_type) {
  return media_type(content_type) == kOctetStream;
}

bool is_text_type(std::string_view content_type) {
  const auto type = media_type(content_type);
  // rfind at position 0 acts as a prefix test, so every text/ subtype counts, e.g. text/plain.
  return type == "application/json" || type.rfind("text/", 0) == 0;
}

bool valid_base64(std::string_view text) {
  // Requires whole 4-character groups, allows '=' only in the last two positions, and allows
  // nothing but '=' after it. E.g. "QQ==" passes, "Q===" fails at index 1, and "QQ=Q" fails on the
  // trailing Q. An empty text passes.
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      if (i + 2 < text.size()) return false;
      ++padding;
    } else if (padding != 0 || !(std::isalnum(c) || c == '+' || c == '/')) {
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> base64_decode(const std::string& text) {
  gsize length = 0;
  // g_base64_decode returns GLib memory, which is freed with g_free after its bytes are copied
  // into the vector.
  std::unique_ptr<guchar, void (*)(gpointer)> data(g_base64_decode(text.c_str(), &length), g_free);
  return {data.get(), data.get() + length};
}

std::string base64_encode(std::string_view bytes) {
  std::unique_ptr<gchar, GCharFree> text(
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return text.get();
}

// The body into the request: raw bytes, or the JSON text that the router
// parses after its grant check.
void put_body(Request& request, std::string_view content_type, std::vector<std::uint8_t> body) {
  if (is_bytes_type(content_type)) {
    request.has_bytes = true;
    request.bytes = std::move(body);
    return;
  }
  // Every body that is not octet-stream, including one with no content type, is kept as text;
  // emplace makes the optional present even when the body is empty.
  request.args_text.emplace(body.begin(), body.end());
}

Request base_request(std::string command, const Caller& caller) {
  Request request;
  request.command = std::move(command);
  split_command(request.command, request.plugin, request.name);
  request.caller = caller;
  return request;
}

}  // namespace

bool from_own_document(const HeaderList& headers, const OwnDocument& own) {
  std::optional<std::string_view> token;
  // Every header is examined, so a single foreign Origin anywhere refuses the call; header names
  // compare case-insensitively.
  for (const auto& [name, value] : headers) {
    const auto key = lower(name);
    // WebKitGTK sends one only with a cors fetch from another origin, where a
    // sandboxed frame says "null"; a same-origin or a no-cors fetch sends
    // none, which the token covers. (A form post to a command address is
    // refused as a navigation before it gets here.)
    if (key == "origin" && value != own.origin) return false;
    if (key == kCallTokenHeader) {
      if (token) return false;  // sent twice: not our invoke
      token = value;
    }
  }
  return token && same_token(*token, own.call_token);
}

Parsed from_http(std::string_view method, std::string_view encoded_command,
                 const HeaderList& headers, const BodyReader& read_body, const Caller& caller,
                 const OwnDocument& own) {
  // The checks run in order: method, decoding, ownership, then the empty-name probe. A probe from
  // elsewhere is therefore refused too, and read_body runs only for owned calls.
  if (method != "POST") return Response::error("命令只能以 POST 请求发送");
  const std::string encoded(encoded_command);
  // g_uri_unescape_string returns null for an invalid escape, which yields an error that names the
  // still-encoded command.
  std::unique_ptr<char, GCharFree> command(g_uri_unescape_string(encoded.c_str(), nullptr));
  if (!command) return Response::error("命令名的百分号编码无效：" + encoded);
  if (!from_own_document(headers, own)) return Response::error(acl_refusal(command.get()));
  if (*command == '\0') return Response::json(nullptr);

  Request request = base_request(command.get(), caller);
  std::string content_type;
  for (const auto& [name, value] : headers) {
    const auto key = lower(name);
    // The token header stays out of request.headers so it never reaches the bridge; a repeated
    // header name keeps its last value.
    if (key == kCallTokenHeader) continue;
    if (key == "content-type") content_type = value;
    request.headers[key] = value;
  }
  put_body(request, content_type, read_body());
  return request;
}

Parsed from_message(const std::string& message_json, const Caller& caller) {
  auto parsed = parse_json(message_json, "消息");
  if (auto* problem = std::get_if<std::string>(&parsed))
    return Response::error(std::move(*problem));
  nlohmann::json& message = std::get<nlohmann::json>(parsed);
  if (!message.is_object() || !message.contains("command") || !message["command"].is_string()) {
    return Response::error("消息缺少文本成员 command");
  }
  Request request = base_request(message["command"].get<std::string>(), caller);

  // An absent or null headers member is allowed; any other non-object member, or any non-string
  // value, rejects the whole message.
  if (const auto headers = message.find("headers");
      headers != message.end() && !headers->is_null()) {
    if (!headers->is_object()) return Response::error("消息成员 headers 必须是对象");
    for (const auto& [name, value] : headers->items()) {
      if (!value.is_string()) return Response::error("请求头 " + name + " 的值必须是文本");
      request.headers[lower(name)] = value.get<std::string>();
    }
  }
  // A missing or non-string contentType defaults to application/json, and the chosen type always
  // overwrites any content-type given in headers.
  const auto content_type_member = message.find("contentType");
  const std::string content_type =
      content_type_member != message.end() && content_type_member->is_string()
          ? content_type_member->get<std::string>()
          : std::string("application/json");
  request.headers["content-type"] = content_type;

  const auto body_member = message.find("body");
  if (body_member == message.end() || !body_member->is_string()) {
    return Response::error("消息缺少文本成员 body");
  }
  const auto& body_text = body_member->get_ref<const std::string&>();
  std::vector<std::uint8_t> body;
  // Octet-stream bodies must be valid Base64 before they are decoded; every other type carries the
  // text bytes unchanged.
  if (is_bytes_type(content_type)) {
    if (!valid_base64(body_text)) return Response::error("消息成员 body 不是有效的 Base64 文本");
    body = base64_decode(body_text);
  } else {
    body.assign(body_text.begin(), body_text.end());
  }
  put_body(request, content_type, std::move(body));
  return request;
}

std::string reply_json(const Response& response) {
  const auto text = [](const std::string& value) {
    // Encodes a string as compact JSON without escaping non-ASCII characters; invalid UTF-8 bytes
    // become replacement characters instead of throwing.
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // A JSON answer is JSON text already: it goes in as it is, so the engine
  // parses it once with the reply and the page gets the value itself.
  const bool json_body = media_type(response.content_type) == "application/json";
  // A text answer becomes a JSON string; any other non-JSON answer becomes a JSON string of
  // Base64, e.g. the bytes "hi" give "aGk=" in quotes.
  const std::string encoded =
      json_body ? std::string()
                : text(is_text_type(response.content_type) ? response.body
                                                           : base64_encode(response.body));
  const std::string& body = json_body ? response.body : encoded;
  std::string reply = std::string("{\"ok\":") + (response.ok ? "true" : "false") +
                      ",\"contentType\":" + text(response.content_type) + ",\"body\":";
  reply.reserve(reply.size() + body.size() + 1);
  reply += body;
  reply += '}';
  return reply;
}

std::string invoke_status(const Response& response) { return response.ok ? "ok" : "error"; }

}  // namespace shell::ipc
