// GET of the embedded documents (same lookup as the shell), the page scripts
// and a blank document for tests that need the bridges but not the page.
#include "tests/testhost/host_routes.hpp"

namespace testhost {
namespace {

constexpr const char* kBlankDocument =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>blank</title></head>"
    "<body></body></html>";

}  // namespace

void add_document_routes(httplib::Server& server, HostParts& parts) {
  server.Get("/__scripts.js", [&parts](const httplib::Request&, httplib::Response& out) {
    out.set_header("Cache-Control", "no-store");
    out.set_content(parts.page_scripts, "text/javascript");
  });
  // The fallback's bridge, which the harness runs in the top frame only.
  server.Get("/__bridge.js", [&parts](const httplib::Request&, httplib::Response& out) {
    out.set_header("Cache-Control", "no-store");
    out.set_content(parts.bridge_script, "text/javascript");
  });
  // Served as the window serves its documents.
  server.Get("/__test/blank", [](const httplib::Request&, httplib::Response& out) {
    out.set_header("Content-Security-Policy", std::string(shell::kDocumentPolicy));
    out.set_content(kBlankDocument, "text/html");
  });
  server.Get(R"(/ipc(/.*|-fallback))", [](const httplib::Request&, httplib::Response& out) {
    out.status = 405;
    out.set_content("the command channels take POST", "text/plain");
  });
  server.Get(R"(/.*)", [&parts](const httplib::Request& http, httplib::Response& out) {
    std::string_view target = http.target;
    target = target.substr(0, target.find('?'));
    const auto document = shell::lookup_document(parts.assets, target);
    if (!document) {
      out.status = 404;
      out.set_content("not found", "text/plain");
      return;
    }
    out.set_header("Cache-Control", "no-store");
    out.set_header("Content-Security-Policy", std::string(shell::kDocumentPolicy));
    out.set_content(std::string(document->bytes.begin(), document->bytes.end()),
                    document->content_type.c_str());
  });
}

}  // namespace testhost
