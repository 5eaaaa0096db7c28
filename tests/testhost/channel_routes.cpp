// POST /ipc/<encoded command> (the request channel) and POST /ipc-fallback
// (the posted-message channel, reached through the harness's stand-in for
// window.webkit.messageHandlers.ipc). Both go through the shell's own wire
// parsing, so malformed calls get the same answers as in the application.
#include <future>
#include <thread>

#include "shell/webkit/ipc_message.hpp"
#include "tests/testhost/host_routes.hpp"

namespace testhost {
namespace {

// The page is the application's own content when it calls from our origin.
shell::Caller caller_of(const httplib::Request& http, const HostIdentity& identity) {
  shell::Caller caller;
  caller.window_label = "main";
  caller.webview_label = "main";
  caller.local = http.has_header("Origin") ? http.get_header_value("Origin") == identity.origin
                                           : http.get_header_value("Host") == identity.host;
  return caller;
}

shell::Response run(HostParts& parts, shell::ipc::Parsed parsed, const std::string& delay_key) {
  const auto delay = parts.script.delays.take(delay_key);
  shell::Response response;
  if (auto* refused = std::get_if<shell::Response>(&parsed)) {
    response = std::move(*refused);
  } else {
    std::promise<shell::Response> answered;
    auto answer = answered.get_future();
    parts.router.dispatch(std::move(std::get<shell::Request>(parsed)),
                          [&answered](shell::Response r) { answered.set_value(std::move(r)); });
    response = answer.get();
  }
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  return response;
}

void request_channel(HostParts& parts, const httplib::Request& http, httplib::Response& out) {
  std::string_view target = http.target;
  target = target.substr(0, target.find('?'));
  target.remove_prefix(shell::ipc::kPathPrefix.size());
  shell::ipc::HeaderList headers(http.headers.begin(), http.headers.end());
  auto parsed = shell::ipc::from_http(
      http.method, target, headers,
      [&http] { return std::vector<std::uint8_t>(http.body.begin(), http.body.end()); },
      caller_of(http, parts.identity), {parts.identity.origin, parts.identity.call_token});
  const auto response = run(parts, std::move(parsed), http.path + "\n" + http.body);
  out.status = 200;
  out.set_header("Invoke-Status", shell::ipc::invoke_status(response));
  out.set_content(response.body, response.content_type.c_str());
}

// The stand-in posts the JSON of what the bridge handed it; as in the window,
// only a text is a message.
shell::ipc::Parsed posted_message(const httplib::Request& http, const shell::Caller& caller) {
  const auto start = http.body.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || http.body[start] != '"')
    return shell::Response::error(shell::ipc::kMessageNotText);
  const auto text = nlohmann::json::parse(http.body, nullptr, false);
  if (!text.is_string()) return shell::Response::error(shell::ipc::kMessageNotText);
  return shell::ipc::from_message(text.get<std::string>(), caller);
}

void fallback_channel(HostParts& parts, const httplib::Request& http, httplib::Response& out) {
  auto parsed = posted_message(http, caller_of(http, parts.identity));
  const auto response = run(parts, std::move(parsed), http.body);
  out.status = 200;
  out.set_content(shell::ipc::reply_json(response), "application/json");
}

}  // namespace

void add_channel_routes(httplib::Server& server, HostParts& parts) {
  server.Post(R"(/ipc/.*)", [&parts](const httplib::Request& http, httplib::Response& out) {
    request_channel(parts, http, out);
  });
  server.Post("/ipc-fallback", [&parts](const httplib::Request& http, httplib::Response& out) {
    fallback_channel(parts, http, out);
  });
}

}  // namespace testhost
