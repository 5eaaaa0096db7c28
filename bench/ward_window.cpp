// The application as quel_brin starts it (same builder, bridges, migrations,
// context and embedded page), plus one plug-in that exists only in this
// benchmark build: its page script (ward_probe.js) drives the pages and times
// them, and its command prints the marks on stdout. quel_brin itself carries
// none of this.
//
// QB_BENCH_PLAN: the JSON plan handed to the probe (what the pages must show,
// how many rounds).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "shell/webkit/gtk_backends.hpp"
#include "src/app_builder.hpp"
#include "src/context_thread.hpp"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

shell::Plugin probe_plugin(const std::string& plan) {
  shell::Plugin plugin;
  plugin.name = "bench";
  plugin.page_script = "(function (plan) {\n" + read_file(WARD_PROBE_JS) + "\n})(" + plan + ");\n";
  plugin.commands["mark"] = [](const shell::Request& r) {
    std::cout << "MARK " << r.args.dump()
              << std::endl;  // flushed: the driver reads them as they come
    return shell::Response::json(nullptr);
  };
  return plugin;
}

}  // namespace

int main() {
  try {
    const char* plan = std::getenv("QB_BENCH_PLAN");
    if (plan == nullptr) throw std::runtime_error("QB_BENCH_PLAN is not set");
    shell::Builder builder = app_builder(shell::gtk_dialog_backend(), shell::gtk_opener_backend());
    builder.plugin(probe_plugin(plan));
    shell::Context context = build_context_on_thread(shell::embedded_assets());
    context.grants.allowed["plugin:bench|mark"] = {
        shell::GrantEntry{true, {"main"}, {}, std::nullopt}};
    const std::string error = builder.run(std::move(context));
    if (!error.empty()) throw std::runtime_error(error);
  } catch (const std::exception& e) {
    std::cerr << "ward_window: " << e.what() << "\n";
    return 101;
  }
  return 0;
}
