/*
 * Opens an address with the desktop's default handler on the main thread, reporting nothing on
 * success or a failure text.
 */
#include <gtk/gtk.h>

#include "shell/webkit/dialog_owner.hpp"
#include "shell/webkit/gobject_ptr.hpp"
#include "shell/webkit/gtk_backends.hpp"
#include "shell/webkit/main_thread.hpp"

namespace shell {
namespace {

// Nothing on success, else the desktop's error text.
std::optional<std::string> show_uri(const std::string& url) {
  GError* raw = nullptr;
  GtkWindow* owner = gtk::dialog_owner();
  // With an owner window the launch is tied to that window; without one, GIO launches the default
  // handler directly.
  const bool shown = owner != nullptr
                         ? gtk_show_uri_on_window(owner, url.c_str(), GDK_CURRENT_TIME, &raw)
                         : g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw);
  gtk::ErrorPtr error(raw);
  if (shown) return std::nullopt;
  // A failure that sets no GError still returns a generic text naming the address.
  return error ? std::string(error->message) : std::string("无法打开地址：") + url;
}

class GtkOpenerBackend final : public OpenerBackend {
 public:
  std::optional<std::string> open_url(const std::string& url) override {
    auto outcome = gtk::ask_main_thread<std::optional<std::string>>(
        [url](std::function<void(std::optional<std::string>)> reply) { reply(show_uri(url)); });
    // An empty outcome means the main thread gave no answer; it is reported as a failure naming
    // the address, not as success.
    if (!outcome) return std::string("程序正在退出，未能打开地址：") + url;
    return *outcome;
  }
};

}  // namespace

std::shared_ptr<OpenerBackend> gtk_opener_backend() { return std::make_shared<GtkOpenerBackend>(); }

}  // namespace shell
