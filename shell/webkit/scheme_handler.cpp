/*
 * Serves the local scheme: on_request refuses any address off the local origin, sends paths under
 * the IPC prefix to serve_call, and sends all others to serve_document. Documents come from the
 * asset table with a content security policy header. Calls are parsed from the method, command
 * path, headers and a lazily read body, then passed to route_and_answer, which finishes the
 * request later. Both kinds of answer are built by finish, while refusals finish with a not-found
 * GError.
 */
#include "shell/webkit/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <array>
#include <memory>
#include <string>

#include "shell/webkit/answer_on_main.hpp"
#include "shell/webkit/caller.hpp"
#include "shell/webkit/gobject_ptr.hpp"
#include "shell/webkit/ipc_message.hpp"
#include "shell/webkit/local_origin.hpp"

namespace shell::gtk {
namespace {

struct SchemeData {
  const AssetTable* assets;
  Router* router;
  // The local origin and call token, passed to from_http with every call.
  ipc::OwnDocument own;
};

using SharedRequest = std::shared_ptr<WebKitURISchemeRequest>;

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  ErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The bytes move into a GBytes that the stream owns.
GObjectPtr<GInputStream> stream_of(std::string bytes, gsize& length) {
  // The string is held on the heap so its buffer stays valid while the GBytes uses it; the free
  // function deletes it when the GBytes goes.
  auto* owned = new std::string(std::move(bytes));
  length = owned->size();
  GBytes* data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(data));
  // The stream keeps its own reference to the bytes, so dropping this one leaves the stream as
  // owner.
  g_bytes_unref(data);
  return stream;
}

void finish(WebKitURISchemeRequest* request, std::string body, const std::string& content_type,
            const ipc::HeaderList& headers) {
  gsize length = 0;
  auto stream = stream_of(std::move(body), length);
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  // finish always answers 200; a call's outcome travels in its Invoke-Status header.
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  if (!headers.empty()) {
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : headers) {
      // replace rather than append, so a header name listed twice keeps its last value.
      soup_message_headers_replace(soup_headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), soup_headers);  // takes it
  }
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve_document(WebKitURISchemeRequest* request, const AssetTable& assets,
                    const std::string& path) {
  auto document = lookup_document(assets, path);
  // An unknown path fails the request with a not-found error that names the path.
  if (!document) return fail(request, "no document for " + path);
  finish(request, std::string(document->bytes.begin(), document->bytes.end()),
         document->content_type, {{"Content-Security-Policy", std::string(kDocumentPolicy)}});
}

ipc::HeaderList headers_of(WebKitURISchemeRequest* request) {
  ipc::HeaderList list;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<ipc::HeaderList*>(data)->emplace_back(name, value);
        },
        &list);
  }
  return list;
}

// The body arrives as a stream that WebKit has already filled from memory.
std::vector<std::uint8_t> body_of(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  auto stream = adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const gssize read =
        g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (read <= 0) break;
    body.insert(body.end(), chunk.data(), chunk.data() + read);
  }
  return body;
}

void serve_call(WebKitURISchemeRequest* request, Router& router, const ipc::OwnDocument& own,
                const std::string& path) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  auto parsed = ipc::from_http(
      method != nullptr ? method : "GET", path.substr(ipc::kPathPrefix.size()), headers_of(request),
      [request] { return body_of(request); },
      caller_of(webkit_uri_scheme_request_get_web_view(request)), own);
  // The request is referenced because the answer may come after this handler returns; the shared
  // pointer drops that reference with the last copy of the answer callback.
  g_object_ref(request);
  SharedRequest held(request, [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  route_and_answer(router, std::move(parsed), [held](Response response) {
    finish(
        held.get(), std::move(response.body), response.content_type,
        {{"Invoke-Status", ipc::invoke_status(response)}, {"Content-Type", response.content_type}});
  });
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<SchemeData*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !is_local_uri(uri)) return fail(request, "not on the local origin");
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // A missing path is taken as "/", which goes to the document table.
  const std::string path = raw_path != nullptr ? raw_path : "/";
  // rfind from position 0 matches only at the start, so this is a prefix test.
  if (path.rfind(ipc::kPathPrefix, 0) == 0)
    return serve_call(request, *data->router, data->own, path);
  serve_document(request, *data->assets, path);
}

}  // namespace

void register_local_scheme(WebKitWebContext* context, const AssetTable& assets, Router& router,
                           const std::string& call_token) {
  const std::string scheme(kLocalScheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), on_request,
      new SchemeData{&assets, &router, {local_origin(), call_token}},
      [](gpointer p) { delete static_cast<SchemeData*>(p); });
}

}  // namespace shell::gtk
