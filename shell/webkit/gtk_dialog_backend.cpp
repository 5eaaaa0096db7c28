#include <gtk/gtk.h>

#include "shell/webkit/dialog_owner.hpp"
#include "shell/webkit/gtk_backends.hpp"
#include "shell/webkit/main_thread.hpp"

namespace shell {
namespace {

using gtk::ask_main_thread;

// Calls `on_response` exactly once: with the button's response, or with
// GTK_RESPONSE_NONE when the dialog goes away unanswered (its owner closed).
void show_dialog(GtkWidget* dialog, std::function<void(int)> on_response) {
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
                     gtk_widget_destroy(GTK_WIDGET(d));
                   }),
                   pending);
  g_signal_connect_data(
      dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
        static_cast<Pending*>(data)->once(GTK_RESPONSE_NONE);
      }),
      pending, [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
      static_cast<GConnectFlags>(0));
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

std::string title_or_application(const std::string& title) {
  if (!title.empty()) return title;
  const char* name = g_get_application_name();
  return name != nullptr ? name : "";
}

// What a box answers when it is closed without a button, or cannot be shown.
std::string unanswered(const std::string& buttons) {
  if (buttons == "YesNo") return "No";
  if (buttons == "OkCancel") return "Cancel";
  return "Ok";
}

std::string answer_for(const std::string& buttons, int response) {
  if (buttons == "YesNo") return response == GTK_RESPONSE_YES ? "Yes" : "No";
  if (buttons == "OkCancel") return response == GTK_RESPONSE_OK ? "Ok" : "Cancel";
  return "Ok";
}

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

void show_message(const MessageRequest& request, std::function<void(std::string)> reply) {
  GtkWindow* owner = gtk::dialog_owner();
  if (owner == nullptr) return reply(unanswered(request.buttons));
  GtkWidget* dialog = gtk_message_dialog_new(
      owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(request.kind), buttons_type(request.buttons), "%s", request.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title_or_application(request.title).c_str());
  show_kind_icon(dialog, request.kind);
  show_dialog(dialog, [buttons = request.buttons, reply = std::move(reply)](int response) {
    reply(answer_for(buttons, response));
  });
}

GtkFileFilter* file_filter(const FileFilter& filter) {
  GtkFileFilter* gtk_filter = gtk_file_filter_new();
  gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
  for (const auto& extension : filter.extensions) {
    gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
  }
  return gtk_filter;
}

void show_save(const SaveRequest& request, std::function<void(std::optional<std::string>)> reply) {
  GtkWindow* owner = gtk::dialog_owner();
  if (owner == nullptr) return reply(std::nullopt);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title_or_application(request.title).c_str(), owner, GTK_FILE_CHOOSER_ACTION_SAVE,
      g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL, g_dgettext("gtk30", "_Save"),
      GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_create_folders(chooser, request.can_create_directories);
  if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (!request.file_name.empty())
    gtk_file_chooser_set_current_name(chooser, request.file_name.c_str());
  for (const auto& filter : request.filters)
    gtk_file_chooser_add_filter(chooser, file_filter(filter));

  show_dialog(dialog, [chooser, reply = std::move(reply)](int response) {
    if (response != GTK_RESPONSE_ACCEPT) return reply(std::nullopt);
    gchar* path = gtk_file_chooser_get_filename(chooser);
    std::optional<std::string> chosen;
    if (path != nullptr) chosen = path;
    g_free(path);
    reply(std::move(chosen));
  });
}

class GtkDialogBackend final : public DialogBackend {
 public:
  std::string message(const MessageRequest& request) override {
    auto answer = ask_main_thread<std::string>([request](std::function<void(std::string)> reply) {
      show_message(request, std::move(reply));
    });
    return answer.value_or(unanswered(request.buttons));
  }

  std::optional<std::string> save(const SaveRequest& request) override {
    auto answer = ask_main_thread<std::optional<std::string>>(
        [request](std::function<void(std::optional<std::string>)> reply) {
          show_save(request, std::move(reply));
        });
    return answer.value_or(std::nullopt);
  }
};

}  // namespace

std::shared_ptr<DialogBackend> gtk_dialog_backend() { return std::make_shared<GtkDialogBackend>(); }

}  // namespace shell
