/*
 * Implements the dialog backend with GTK message boxes and a save file chooser. Each backend call
 * runs its show function on the main thread through ask_main_thread and blocks until a reply
 * arrives. The show functions read the current dialog owner; when there is none, they reply at
 * once with the unanswered value. Button sets other than YesNo and OkCancel are treated as a
 * single Ok button.
 */
#include <gtk/gtk.h>

#include "shell/webkit/dialog_owner.hpp"
#include "shell/webkit/gtk_backends.hpp"
#include "shell/webkit/main_thread.hpp"
#include "shell/webkit/message_box.hpp"

namespace shell {
namespace {

using gtk::ask_main_thread;

// An empty title falls back to the application name, or to an empty string if no name is set.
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

// Every response other than the positive one, including a closed box, maps to the negative answer,
// e.g. YesNo with GTK_RESPONSE_DELETE_EVENT gives No.
std::string answer_for(const std::string& buttons, int response) {
  if (buttons == "YesNo") return response == GTK_RESPONSE_YES ? "Yes" : "No";
  if (buttons == "OkCancel") return response == GTK_RESPONSE_OK ? "Ok" : "Cancel";
  return "Ok";
}

void show_message(const MessageRequest& request, std::function<void(std::string)> reply) {
  GtkWindow* owner = gtk::dialog_owner();
  if (owner == nullptr) return reply(unanswered(request.buttons));
  // The request is copied so that the title fallback leaves the caller's request unchanged.
  MessageRequest titled = request;
  titled.title = title_or_application(request.title);
  gtk::show_message_box(owner, titled,
                        [buttons = request.buttons, reply = std::move(reply)](int response) {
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
  // The button labels come from GTK's own translation domain, so they match the desktop's
  // language.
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
  // Each new GtkFileFilter is handed straight to the chooser, which takes its floating reference.
  for (const auto& filter : request.filters)
    gtk_file_chooser_add_filter(chooser, file_filter(filter));

  gtk::show_dialog(dialog, [chooser, reply = std::move(reply)](int response) {
    // A path is read only on accept; an accept that yields no filename still replies with nullopt.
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
    // Without an answer from the main thread the box counts as unanswered, e.g. No for YesNo.
    return answer.value_or(unanswered(request.buttons));
  }

  std::optional<std::string> save(const SaveRequest& request) override {
    auto answer = ask_main_thread<std::optional<std::string>>(
        [request](std::function<void(std::optional<std::string>)> reply) {
          show_save(request, std::move(reply));
        });
    // No answer at all reads the same as a cancelled save.
    return answer.value_or(std::nullopt);
  }
};

}  // namespace

std::shared_ptr<DialogBackend> gtk_dialog_backend() { return std::make_shared<GtkDialogBackend>(); }

}  // namespace shell
