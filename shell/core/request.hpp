// What a page call carries into the host and what comes back out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace shell {

// Who is calling: the window's label, the web view's label and whether the
// page is the application's own embedded content (the "local" context).
struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;
};

struct Request {
  std::string command;  // full name, "plugin:sql|select"
  std::string plugin;   // "sql"
  std::string name;     // "select"
  // Exactly one of the two bodies is meaningful: JSON arguments, or raw bytes
  // (content type application/octet-stream).
  bool has_bytes = false;
  nlohmann::json args = nlohmann::json::object();
  // The arguments' JSON text as a channel received it. The router parses it
  // into `args` only once the grants allow the call, so an ungranted call is
  // refused as such whatever its body holds.
  std::optional<std::string> args_text;
  std::vector<std::uint8_t> bytes;
  std::map<std::string, std::string> headers;  // names lower-cased
  Caller caller;
  // The bridge's global scope from the grants ({"allow":[...],"deny":[...]}),
  // null when the grants have none for this bridge.
  nlohmann::json scope;
};

// A success carries a JSON text (already serialised, so a bridge may write
// large answers without building a DOM); a failure carries a plain error text.
struct Response {
  bool ok = true;
  std::string content_type = "application/json";
  std::string body = "null";

  static Response json(const nlohmann::json& value) {
    return Response{true, "application/json", value.dump()};
  }
  static Response json_text(std::string text) {
    return Response{true, "application/json", std::move(text)};
  }
  static Response error(std::string text) { return Response{false, "text/plain", std::move(text)}; }
};

}  // namespace shell
