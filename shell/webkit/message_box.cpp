/*
 * Maps a request's kind and buttons strings onto GTK message types, icons and button sets, then
 * shows the dialog through show_dialog. show_dialog sends both the response signal and the destroy
 * signal into one callback that fires only once. An unknown kind falls back to information, and an
 * unknown buttons name falls back to a single OK.
 */
#include "shell/webkit/message_box.hpp"

#include <string>

namespace shell::gtk {
namespace {

GtkMessageType message_type(const std::string& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

const char* icon_name(const std::string& kind) {
  if (kind == "warning") return "dialog-warning";
  if (kind == "error") return "dialog-error";
  return "dialog-information";
}

// GTK 3 message boxes show no icon of their own any more; the kind's icon
// says at a glance whether the box reports, warns or asks.
void show_kind_icon(GtkWidget* dialog, const std::string& kind) {
  GtkWidget* image = gtk_image_new_from_icon_name(icon_name(kind), GTK_ICON_SIZE_DIALOG);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

GtkButtonsType buttons_type(const std::string& buttons) {
  if (buttons == "YesNo") return GTK_BUTTONS_YES_NO;
  if (buttons == "OkCancel") return GTK_BUTTONS_OK_CANCEL;
  return GTK_BUTTONS_OK;
}

}  // namespace

void show_dialog(GtkWidget* dialog, std::function<void(int)> on_response) {
  // Pending owns the callback. once() moves the callback out before calling it, so a later signal
  // finds it empty and does nothing.
  struct Pending {
    std::function<void(int)> answer;
    void once(int response) {
      if (!answer) return;
      auto call = std::move(answer);
      answer = nullptr;
      call(response);
    }
  };
  auto* pending = new Pending{std::move(on_response)};
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
                     static_cast<Pending*>(data)->once(response);
                     // Destroying the dialog here emits "destroy", whose handler then finds the
                     // answer already taken.
                     gtk_widget_destroy(GTK_WIDGET(d));
                   }),
                   pending);
  // Only the destroy connection carries a closure notify, so Pending is freed when that handler's
  // closure goes with the dialog.
  g_signal_connect_data(
      dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        static_cast<Pending*>(data)->once(GTK_RESPONSE_NONE);
      }),
      pending, [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
      static_cast<GConnectFlags>(0));
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void show_message_box(GtkWindow* owner, const MessageRequest& request,
                      std::function<void(int)> on_response) {
  GtkWidget* dialog = gtk_message_dialog_new(
      owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(request.kind), buttons_type(request.buttons), "%s", request.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
  show_kind_icon(dialog, request.kind);
  show_dialog(dialog, std::move(on_response));
}

}  // namespace shell::gtk
