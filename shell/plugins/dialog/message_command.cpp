/*
 * Turns a message call's arguments into a MessageRequest, checking kind and buttons against fixed
 * names. The box is shown through the backend inside with_arguments, and the answer is the pressed
 * button's text as a JSON string.
 */
#include "shell/plugins/dialog/message_command.hpp"

#include <array>
#include <utility>

#include "shell/core/arguments.hpp"

namespace shell {
namespace {

std::string checked_kind(const std::optional<std::string>& kind) {
  if (!kind) return "info";
  // An absent kind means "info"; any value other than the three listed throws.
  for (const char* known : {"info", "warning", "error"}) {
    if (*kind == known) return *kind;
  }
  throw ArgumentError("参数 kind 的取值无效：" + *kind);
}

// The backend's button set for the names a page may send.
std::string checked_buttons(const std::optional<std::string>& buttons) {
  if (!buttons) return "";
  // The page's "Ok" maps to the backend's empty set, a single OK button; an absent buttons
  // argument gives the same.
  static const std::array<std::pair<const char*, const char*>, 3> known{
      {{"Ok", ""}, {"OkCancel", "OkCancel"}, {"YesNo", "YesNo"}}};
  for (const auto& [name, set] : known) {
    if (*buttons == name) return set;
  }
  throw ArgumentError("参数 buttons 的取值无效：" + *buttons);
}

}  // namespace

MessageRequest message_request(const Request& request, const std::string& product_name) {
  const auto& args = argument_object(request);
  MessageRequest box;
  box.message = required_text(args, "message");
  // A call without a title uses the product name stored at setup.
  box.title = optional_text(args, "title").value_or(product_name);
  box.kind = checked_kind(optional_text(args, "kind"));
  box.buttons = checked_buttons(optional_text(args, "buttons"));
  return box;
}

Response message_command(const Request& request, DialogBackend& backend,
                         const std::string& product_name) {
  return with_arguments(
      [&] { return Response::json(backend.message(message_request(request, product_name))); });
}

}  // namespace shell
