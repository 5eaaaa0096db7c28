/*
 * Attaches one shared Watch to a window's view and window. On each web process termination, the
 * handler asks after_loss whether to reload the start URL or to give up. Giving up shows an error
 * box, and dismissing it calls the caller's callback and destroys the window. The window's destroy
 * handler sets the Watch's window to null, after which terminations are ignored. Each handler
 * holds the Watch, so it lives until the last handler is disconnected.
 */
#include "shell/webkit/page_loss_watch.hpp"

#include <cstdio>
#include <memory>
#include <optional>

#include "shell/webkit/dialog_owner.hpp"
#include "shell/webkit/local_origin.hpp"
#include "shell/webkit/message_box.hpp"
#include "shell/webkit/page_loss_rule.hpp"

namespace shell::gtk {
namespace {

constexpr const char* kGiveUpText =
    "页面进程再次意外结束，应用将关闭。已保存的记录都在数据库中，重新启动应用即可继续。";

// WebKit's reasons, in its own words.
const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "terminated by API";
  }
  // Reached for any reason value outside the three handled cases.
  return "ended for an unknown reason";
}

struct Watch {
  std::string label;
  std::string uri;
  std::string product_name;
  std::function<void(std::string)> on_give_up;
  GtkWindow* window;  // null from the start of its destruction
  std::optional<LossClock::time_point> last_loss;
  // Set before the box appears, so losses while the box is up neither reload nor open a second
  // box.
  bool giving_up = false;
};
using WatchRef = std::shared_ptr<Watch>;

// Each signal handler holds the watch; it goes with the handler.
template <typename Handler>
void connect(gpointer instance, const char* signal, Handler handler, const WatchRef& watch) {
  // Each connection owns its own heap copy of the WatchRef, deleted by the closure notify.
  g_signal_connect_data(
      instance, signal, G_CALLBACK(handler), new WatchRef(watch),
      [](gpointer data, GClosure*) { delete static_cast<WatchRef*>(data); },
      static_cast<GConnectFlags>(0));
}

void give_up(const WatchRef& watch, std::string why) {
  watch->giving_up = true;
  // Uses the shell's shared dialog owner when there is one, otherwise the watched window.
  GtkWindow* owner = dialog_owner() != nullptr ? dialog_owner() : watch->window;
  MessageRequest box{kGiveUpText, watch->product_name, "error", ""};
  show_message_box(owner, box, [watch, why = std::move(why)](int) {
    watch->on_give_up(why);
    if (watch->window != nullptr) gtk_widget_destroy(GTK_WIDGET(watch->window));
  });
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  const WatchRef& watch = *static_cast<WatchRef*>(data);
  if (watch->window == nullptr || watch->giving_up) return;
  const auto now = LossClock::now();
  const char* why = reason_text(reason);
  if (after_loss(watch->last_loss, now) == AfterLoss::give_up) {
    // last_loss is always set here, because after_loss gives up only when a previous loss exists.
    const double since = std::chrono::duration<double>(now - *watch->last_loss).count();
    std::fprintf(stderr,
                 "shell: the web process of window %s ended again (%s) %.1f s after the last "
                 "loss; giving up\n",
                 watch->label.c_str(), why, since);
    give_up(watch, "the web process of window " + watch->label + " ended twice within " +
                       std::to_string(kRepeatedLossWindow.count()) + " s (" + why + ")");
    return;
  }
  // Only a loss that leads to a reload is recorded, so the window is measured from that loss.
  watch->last_loss = now;
  std::fprintf(stderr, "shell: the web process of window %s ended (%s); loading %s again\n",
               watch->label.c_str(), why, watch->uri.c_str());
  webkit_web_view_load_uri(view, watch->uri.c_str());
}

}  // namespace

void watch_page_loss(const AppWindow& window, const WindowConfig& config, std::string product_name,
                     std::function<void(std::string)> on_give_up) {
  auto watch =
      std::make_shared<Watch>(Watch{config.label, local_url(config.url), std::move(product_name),
                                    std::move(on_give_up), window.window, std::nullopt, false});
  connect(window.view, "web-process-terminated", on_terminated, watch);
  // Runs before the window's children (the view among them) are destroyed.
  connect(
      window.window, "destroy",
      +[](GtkWidget*, gpointer data) { (*static_cast<WatchRef*>(data))->window = nullptr; }, watch);
}

}  // namespace shell::gtk
