// The controls of a browser test: queue dialog answers, hold message boxes,
// delay an answer, read back what was shown and opened.
#include <chrono>

#include "tests/testhost/host_routes.hpp"

namespace testhost {
namespace {

using Handler = std::function<void(const nlohmann::json&)>;

void reply_json(httplib::Response& out, const nlohmann::json& value) {
  out.set_header("Cache-Control", "no-store");
  out.set_content(value.dump(), "application/json");
}

// A POST control with a JSON body; a bad body is a 400 with the reason, so a
// mistyped test fails loudly instead of waiting for an answer never queued.
void control(httplib::Server& server, const std::string& path, Handler handler) {
  server.Post(path, [handler](const httplib::Request& http, httplib::Response& out) {
    const auto body = http.body.empty() ? nlohmann::json::object()
                                        : nlohmann::json::parse(http.body, nullptr, false);
    try {
      if (body.is_discarded() || !body.is_object())
        throw std::invalid_argument("body must be a JSON object");
      handler(body);
      reply_json(out, nullptr);
    } catch (const std::exception& error) {
      out.status = 400;
      out.set_content(error.what(), "text/plain");
    }
  });
}

}  // namespace

void add_test_routes(httplib::Server& server, TestScript& script) {
  auto& dialogs = *script.dialogs;
  // {"path": text | null} or {"fail": text}
  control(server, "/__test/save", [&dialogs](const nlohmann::json& body) {
    if (body.contains("fail"))
      return dialogs.queue_save_failure(body.at("fail").get<std::string>());
    const auto& path = body.at("path");
    if (path.is_null()) {
      dialogs.queue_save(std::nullopt);
    } else {
      dialogs.queue_save(path.get<std::string>());
    }
  });
  // {"answer": "Yes" | "No" | ...} or {"fail": text}
  control(server, "/__test/answer", [&dialogs](const nlohmann::json& body) {
    if (body.contains("fail"))
      return dialogs.queue_answer_failure(body.at("fail").get<std::string>());
    dialogs.queue_answer(body.at("answer").get<std::string>());
  });
  control(server, "/__test/hold", [&dialogs](const nlohmann::json& body) {
    dialogs.hold_message_boxes(body.at("hold").get<bool>());
  });
  control(server, "/__test/delay", [&script](const nlohmann::json& body) {
    script.delays.add(body.at("match").get<std::string>(),
                      std::chrono::milliseconds(body.at("ms").get<unsigned>()));
  });
  control(server, "/__test/reset", [&script](const nlohmann::json&) {
    script.dialogs->reset();
    script.opener->reset();
    script.delays.reset();
  });
  server.Get("/__test/messages", [&dialogs](const httplib::Request&, httplib::Response& out) {
    reply_json(out, dialogs.messages());
  });
  server.Get("/__test/saves", [&dialogs](const httplib::Request&, httplib::Response& out) {
    reply_json(out, dialogs.save_dialogs());
  });
  server.Get("/__test/open-boxes", [&dialogs](const httplib::Request&, httplib::Response& out) {
    reply_json(out, dialogs.open_box_count());
  });
  server.Get("/__test/opened", [&script](const httplib::Request&, httplib::Response& out) {
    reply_json(out, script.opener->opened());
  });
}

}  // namespace testhost
