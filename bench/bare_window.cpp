// The engine's floor: a bare GTK window with a WebKitGTK view, none of our
// shell, serving one page from a custom scheme. The page fetches the given
// list bytes with a POST through that scheme, as the application's request
// channel does, and parses them; it reports its marks on stdout through the
// same scheme. Start-up fetches the list twice at once (the application's
// start-up loads the check records twice: shell and home page), then come
// TRANSFERS single fetches.
//
// Usage: bare_window LIST_JSON TRANSFERS
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>floor</title></head>
<body><div id="out">…</div><script>
'use strict';
const transfers = TRANSFERS;
async function list() {
  const response = await fetch('/list', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' });
  return response.json();
}
function frame() {
  return new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
}
async function drawn() {
  const first = await frame();
  await frame();
  return first;
}
function mark(fields) {
  return fetch('/mark', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(fields) });
}
(async () => {
  const out = document.getElementById('out');
  const [a, b] = await Promise.all([list(), list()]);
  out.textContent = a.length + ' ' + b.length;
  const shown = await drawn();
  await mark({ step: 'startup', epochMs: Date.now() - (performance.now() - shown) });
  for (let i = 1; i <= transfers; i++) {
    const start = performance.now();
    const rows = await list();
    out.textContent = String(rows.length) + ' #' + i;
    const end = await drawn();
    await mark({ step: 'transfer', round: i, ms: end - start, rows: rows.length });
  }
  await mark({ step: 'done' });
})().catch((error) => mark({ step: 'failed', error: String(error) }));
</script></body></html>
)";

struct Served {
  std::string page;
  std::string list;
};

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "bare_window: cannot read " << path << "\n";
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream reads the served text in place; it outlives every request.
void answer(WebKitURISchemeRequest* request, const std::string& body, const char* type) {
  GInputStream* stream =
      g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_content_type(response, type);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

std::string body_of(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return body;
  char chunk[4096];
  gssize read = 0;
  while ((read = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr)) > 0)
    body.append(chunk, read);
  g_object_unref(stream);
  return body;
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* served = static_cast<const Served*>(data);
  const std::string path = webkit_uri_scheme_request_get_path(request);
  static const std::string empty = "null";
  if (path == "/list") return answer(request, served->list, "application/json");
  if (path == "/mark") {
    const std::string mark = body_of(request);
    std::cout << "MARK " << mark << std::endl;
    answer(request, empty, "application/json");
    if (mark.find("\"step\":\"done\"") != std::string::npos ||
        mark.find("\"step\":\"failed\"") != std::string::npos) {
      gtk_main_quit();
    }
    return;
  }
  answer(request, served->page, "text/html");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bare_window LIST_JSON TRANSFERS\n";
    return 2;
  }
  gtk_init(nullptr, nullptr);
  static Served served;
  served.list = read_file(argv[1]);
  served.page = kPage;
  served.page.replace(served.page.find("TRANSFERS"), 9, std::to_string(std::atoi(argv[2])));

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", on_request, &served, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://floor/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
