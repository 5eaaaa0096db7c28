// What the dialog bridge needs from the desktop. The application
// uses the GTK backend; tests put a scripted one in its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct MessageRequest {
  std::string message;
  std::string title;    // default: the product name
  std::string kind;     // "info" (default), "warning", "error"
  std::string buttons;  // "" for a single OK button, "YesNo", "OkCancel"
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct SaveRequest {
  std::string title;
  std::string folder;     // empty: the dialog's own default folder
  std::string file_name;  // suggested name
  std::vector<FileFilter> filters;
  bool can_create_directories = true;
};

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // Blocks the calling (worker) thread until the user answers.
  // Returns the pressed button's answer: "Ok", "Yes", "No", "Cancel".
  virtual std::string message(const MessageRequest& request) = 0;
  // The chosen path, or nothing on cancel.
  virtual std::optional<std::string> save(const SaveRequest& request) = 0;
};

}  // namespace shell
