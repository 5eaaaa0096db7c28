// Builder::run on GTK 3 + WebKitGTK: the windows of the configuration, the
// local scheme, the page scripts, then the main loop until the last window
// closes, or until a page that keeps losing its web process is given up.
#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/core/assembly.hpp"
#include "shell/core/builder.hpp"
#include "shell/core/process_signals.hpp"
#include "shell/webkit/app_window.hpp"
#include "shell/webkit/dialog_owner.hpp"
#include "shell/webkit/main_thread.hpp"
#include "shell/webkit/page_loss_watch.hpp"
#include "shell/webkit/scheme_handler.hpp"
#include "shell/webkit/web_profile.hpp"

namespace shell {
namespace {

constexpr std::string_view kMainLabel = "main";

void name_the_application(const Context& context) {
  // Dialog titles default to the application's name.
  g_set_application_name(context.config.product_name.c_str());
  if (g_get_prgname() == nullptr) g_set_prgname(context.config.identifier.c_str());
}

// The loop ends when the last window is gone.
void count_open_window(GtkWindow* window, int& open) {
  ++open;
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     if (--*static_cast<int*>(data) == 0) gtk_main_quit();
                   }),
                   &open);
}

}  // namespace

std::string Builder::run(Context context) {
  ignore_file_size_signal();
  // Without argv: command-line arguments change nothing.
  if (!gtk_init_check(nullptr, nullptr)) return "GTK could not be initialised (no display?)";
  name_the_application(context);
  auto assembled = assemble(plugins_, context.config, context.grants);
  if (auto* error = std::get_if<std::string>(&assembled)) return *error;
  const Assembly& assembly = std::get<Assembly>(assembled);
  Router& router = *assembly.router;

  auto made = gtk::make_web_profile(context.config.identifier);
  if (auto* error = std::get_if<std::string>(&made)) return *error;
  auto profile = std::move(std::get<gtk::WebProfile>(made));
  gtk::register_local_scheme(profile.context.get(), context.assets, router, assembly.call_token);

  int open = 0;
  std::string lost_page;  // why a page could not be kept running, if so
  for (const auto& window_config : context.config.windows) {
    if (!window_config.create) continue;
    auto created =
        gtk::create_app_window(window_config, profile.context.get(), assembly.page_scripts,
                               assembly.bridge_script, context.default_window_icon, router);
    if (auto* error = std::get_if<std::string>(&created)) return *error;
    auto window = std::get<gtk::AppWindow>(created);
    if (window_config.label == kMainLabel || gtk::dialog_owner() == nullptr) {
      gtk::set_dialog_owner(window.window);
    }
    count_open_window(window.window, open);
    gtk::watch_page_loss(window, window_config, context.config.product_name,
                         [&lost_page](std::string why) {
                           lost_page = std::move(why);
                           gtk_main_quit();
                         });
  }
  if (open == 0) return "the configuration creates no window";

  gtk::open_main_thread_gate();
  gtk_main();
  // Workers waiting for a dialog are let go before the bridges close.
  gtk::close_main_thread_gate();
  gtk::set_dialog_owner(nullptr);
  router.shutdown();
  return lost_page;
}

}  // namespace shell
