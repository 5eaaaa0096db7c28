/*
 * Builds a SaveRequest from a save call's "options" argument and shows the save dialog through the
 * backend. It answers with the chosen path, or null on cancel. A chosen path is added to the
 * AllowedFiles set that the file-system bridge consults.
 */
#include "shell/plugins/dialog/save_command.hpp"

#include "shell/core/arguments.hpp"

namespace shell {
namespace {

using Type = nlohmann::json::value_t;

FileFilter file_filter(const nlohmann::json& entry) {
  if (!entry.is_object()) {
    throw ArgumentError("参数 filters 必须是对象的列表");
  }
  FileFilter filter;
  filter.name = required_text(entry, "name");
  const auto* extensions = optional_member(entry, "extensions", Type::array, "文本的列表");
  // The extensions list may be empty but must be present.
  if (extensions == nullptr) throw ArgumentError("缺少参数 extensions");
  for (const auto& extension : *extensions) {
    if (!extension.is_string()) {
      throw ArgumentError("参数 extensions 必须是文本的列表");
    }
    filter.extensions.push_back(extension.get<std::string>());
  }
  return filter;
}

// "dir/name.xlsx" -> ("dir", "name.xlsx"); a bare name keeps the folder empty
// so that the dialog opens in its own default folder.
void split_default_path(const std::string& default_path, SaveRequest& dialog) {
  // "reports/q1.xlsx" gives folder "reports" and name "q1.xlsx"; "/q1.xlsx" gives folder "/";
  // "reports/" gives an empty name.
  const auto slash = default_path.rfind('/');
  if (slash == std::string::npos) {
    dialog.file_name = default_path;
    return;
  }
  dialog.folder = slash == 0 ? "/" : default_path.substr(0, slash);
  dialog.file_name = default_path.substr(slash + 1);
}

}  // namespace

SaveRequest save_request(const Request& request) {
  const auto* options = optional_member(argument_object(request), "options", Type::object, "对象");
  // Every member of options is optional, but options itself is required.
  if (options == nullptr) throw ArgumentError("缺少参数 options");
  SaveRequest dialog;
  dialog.title = optional_text(*options, "title").value_or("");
  // An absent defaultPath becomes "", which leaves both folder and name empty.
  split_default_path(optional_text(*options, "defaultPath").value_or(""), dialog);
  if (const auto* filters = optional_member(*options, "filters", Type::array, "列表")) {
    // Any filter entry that is not a well-formed object throws, and no dialog is shown.
    for (const auto& entry : *filters) dialog.filters.push_back(file_filter(entry));
  }
  // Without the flag, the dialog can create directories.
  dialog.can_create_directories = optional_flag(*options, "canCreateDirectories").value_or(true);
  return dialog;
}

Response save_command(const Request& request, DialogBackend& backend, AllowedFiles& files) {
  return with_arguments([&] {
    const auto chosen = backend.save(save_request(request));
    if (!chosen) return Response::json(nullptr);
    // Allowed before the page hears of the path, so its next write succeeds.
    files.add(*chosen);
    return Response::json(*chosen);
  });
}

}  // namespace shell
