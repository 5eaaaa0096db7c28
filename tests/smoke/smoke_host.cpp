// The window shell with a hand-made context and a small page that reports what
// it saw through plugin:smoke|report. Run by shell_smoke.sh under Xvfb.
//
// QB_SMOKE_EXPECT_RUNS: how many starts the page's browser storage must count.
// QB_SMOKE_BREAK_FETCH=1: the page's request channel fails (fallback test).
// QB_SMOKE_PAGE: the page to show instead of index.html:
//   stuck.html keeps every pooled SQL connection busy with statements that
//   never end (close test);
//   frames.html has frames of other origins try every route into the request
//   channel and reports the rows that landed through plugin:smoke|frames;
//   file_size.html writes past the file-size limit the script sets and reports
//   the answer through plugin:smoke|over_limit.
//   lost.html reports each load through plugin:smoke|loaded (lost web
//   process test);
//   once.html cuts calls off with window.stop() and reloads and reports
//   through plugin:smoke|once how often each ran;
//   top.html has frames and itself try to replace the top document and
//   reports what stayed through plugin:smoke|top.
#include <brotli/encode.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/core/builder.hpp"
#include "shell/plugins/dialog/dialog_plugin.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "shell/webkit/gtk_backends.hpp"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> brotli(const std::string& text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                             text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                             out.data())) {
    throw std::runtime_error("brotli failed");
  }
  out.resize(size);
  return out;
}

constexpr const char* kPageFiles[] = {"index.html",  "smoke.js",  "stuck.html",     "stuck.js",
                                      "frames.html", "frames.js", "file_size.html", "file_size.js",
                                      "lost.html",   "lost.js",   "once.html",      "once.js",
                                      "top.html",    "top.js"};

shell::AssetTable page_assets(std::vector<std::vector<std::uint8_t>>& storage) {
  shell::AssetTable table;
  // The table points into the stored bytes, so they must never move.
  storage.reserve(std::size(kPageFiles));
  for (const char* name : kPageFiles) {
    storage.push_back(brotli(read_file(std::string(SMOKE_PAGE_DIR) + "/" + name)));
    table.files["/" + std::string(name)] = storage.back();
  }
  return table;
}

shell::Icon square_icon() {
  shell::Icon icon{32, 32, {}};
  for (std::uint32_t i = 0; i < 32 * 32; ++i)
    icon.rgba.insert(icon.rgba.end(), {0x2a, 0x5c, 0xaa, 0xff});
  return icon;
}

shell::Grants grants() {
  shell::Grants grants;
  for (const char* command :
       {"plugin:smoke|echo", "plugin:smoke|bytes", "plugin:smoke|fail", "plugin:smoke|report",
        "plugin:smoke|still_here", "plugin:smoke|stuck", "plugin:smoke|frames",
        "plugin:smoke|over_limit", "plugin:smoke|loaded", "plugin:smoke|once", "plugin:smoke|top",
        "plugin:dialog|message", "plugin:sql|load", "plugin:sql|execute", "plugin:sql|select"}) {
    grants.allowed[command] = {shell::GrantEntry{true, {"main"}, {}, std::nullopt}};
  }
  return grants;
}

shell::Context context(const std::string& page) {
  static std::vector<std::vector<std::uint8_t>> storage;
  shell::Context ctx;
  ctx.config.product_name = "Zentrivo";
  ctx.config.version = "0.1.0";
  ctx.config.identifier = "com.kelvo.quel-brin";
  shell::WindowConfig window;
  window.title = "Halvorn";
  window.width = 1200;
  window.height = 800;
  window.min_width = 900;
  window.min_height = 600;
  window.url = page;
  ctx.config.windows.push_back(window);
  ctx.assets = page_assets(storage);
  ctx.default_window_icon = square_icon();
  ctx.grants = grants();
  return ctx;
}

void say(const std::string& line) {
  std::cout << line << std::endl;  // flushed: the script waits for these lines
}

// Where the host refuses a message whose headers hold {"deep": ...} nested in
// {"v": ...} (one that invoke would not send): its 65th level opens at the
// 63rd "{"v":".
std::string deep_message_refusal() {
  const std::string head = R"({"command":"plugin:smoke|echo","headers":{"deep":)";
  const std::size_t column = head.size() + 1 + 62 * std::string(R"({"v":)").size();
  return "消息嵌套超过 64 层（第 1 行第 " + std::to_string(column) + " 列）";
}

// What the page must have seen, given the number of starts so far.
nlohmann::json expected_report(int runs) {
  return {
      {"runs", runs},
      {"echo", {{"text", "中文"}, {"map", {{"k", 1}}}, {"list", {1, nullptr}}, {"bytes", {1, 2}}}},
      {"bytes", {{"length", 3}, {"sum", 262}, {"path", "a%20b"}}},
      {"failure", {{"rejected", "故意的失败"}}},
      {"refused", {{"rejected", "Command plugin:smoke|not_granted not allowed by ACL"}}},
      {"parallel", {{{"n", 1}}, {{"n", 2}}, {{"n", 3}}}},
      {"frame", {{"invoke", "refused"}, {"message", "refused"}}},
      // Refused by invoke before anything is sent, on either channel.
      {"deepHeaders",
       {{{"rejected", "请求头 deep 的值必须是文本"}},
        {{"rejected", "请求头 deep 的值必须是文本"}}}},
      {"foreignCalls", {{"object", "ignored"}, {"text", deep_message_refusal()}}},
      {"newWindow", "refused"},
      {"confirmed", true},
      {"fetchFailures", 0},
  };
}

// A command that writes what a page reports on a line of its own, for the
// script to compare.
shell::Handler report_line(const std::string& prefix) {
  return [prefix](const shell::Request& r) {
    say(prefix + r.args.dump());
    return shell::Response::json(nullptr);
  };
}

shell::Plugin smoke_plugin(int expected_runs, bool fetch_broken) {
  shell::Plugin plugin;
  plugin.name = "smoke";
  plugin.commands["echo"] = [](const shell::Request& r) { return shell::Response::json(r.args); };
  plugin.commands["bytes"] = [](const shell::Request& r) {
    int sum = 0;
    for (auto b : r.bytes) sum += b;
    const auto path = r.headers.find("path");
    return shell::Response::json({{"length", r.has_bytes ? r.bytes.size() : 0},
                                  {"sum", sum},
                                  {"path", path == r.headers.end() ? "" : path->second}});
  };
  plugin.commands["fail"] = [](const shell::Request&) {
    return shell::Response::error("故意的失败");
  };
  plugin.commands["report"] = [expected_runs, fetch_broken](const shell::Request& r) {
    auto seen = r.args;
    const auto failures = seen.value("fetchFailures", 0);
    // The channel is decided once, before the first call: one failed fetch
    // (that probe) when the switch to the fallback works, no call sent twice.
    const bool channel_ok = fetch_broken ? failures == 1 : failures == 0;
    seen["fetchFailures"] = 0;
    if (seen == expected_report(expected_runs) && channel_ok) {
      say("PAGE OK runs=" + std::to_string(expected_runs) +
          " fetch_failures=" + std::to_string(failures));
    } else {
      say("PAGE MISMATCH " + r.args.dump());
    }
    return shell::Response::json(nullptr);
  };
  plugin.commands["stuck"] = [](const shell::Request&) {
    say("STATEMENTS RUNNING");
    return shell::Response::json(nullptr);
  };
  plugin.commands["frames"] = report_line("FRAMES ");
  plugin.commands["over_limit"] = report_line("OVER LIMIT ");
  plugin.commands["once"] = report_line("ONCE ");
  plugin.commands["top"] = report_line("TOP ");
  plugin.commands["loaded"] = [](const shell::Request& r) {
    static std::atomic<int> loads = 0;
    say("PAGE LOADED " + std::to_string(++loads) + " " + r.args.value("href", ""));
    return shell::Response::json(nullptr);
  };
  plugin.commands["still_here"] = [](const shell::Request& r) {
    say("STILL HERE " + r.args.value("href", ""));
    return shell::Response::json(nullptr);
  };
  return plugin;
}

shell::Plugin break_fetch_plugin() {
  shell::Plugin plugin;
  plugin.name = "smoke_break";
  plugin.page_script = read_file(std::string(SMOKE_DIR) + "/break_fetch.js");
  return plugin;
}

}  // namespace

int main() {
  const char* runs_text = std::getenv("QB_SMOKE_EXPECT_RUNS");
  const int expected_runs = runs_text != nullptr ? std::atoi(runs_text) : 1;
  const char* broken_text = std::getenv("QB_SMOKE_BREAK_FETCH");
  const bool fetch_broken = broken_text != nullptr && std::string(broken_text) == "1";

  shell::Builder builder;
  builder.plugin(shell::make_dialog_plugin(shell::gtk_dialog_backend(),
                                           std::make_shared<shell::AllowedFiles>()));
  builder.plugin(shell::SqlBuilder().build());
  builder.plugin(smoke_plugin(expected_runs, fetch_broken));
  if (fetch_broken) builder.plugin(break_fetch_plugin());
  const char* page = std::getenv("QB_SMOKE_PAGE");
  const std::string error = builder.run(context(page != nullptr ? page : "index.html"));
  if (!error.empty()) {
    std::cerr << "smoke_host: " << error << "\n";
    return 101;
  }
  say("LOOP ENDED");
  return 0;
}
