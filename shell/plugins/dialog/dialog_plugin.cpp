#include "shell/plugins/dialog/dialog_plugin.hpp"

#include "shell/plugins/dialog/message_command.hpp"
#include "shell/plugins/dialog/save_command.hpp"
#include "shell/core/allowed_files.hpp"

#include "shell/page/scripts.hpp"

namespace shell {
namespace {

struct DialogState {
  std::shared_ptr<DialogBackend> backend;
  // Written once by setup, before the first command runs.
  std::string product_name;
};

}  // namespace

Plugin make_dialog_plugin(std::shared_ptr<DialogBackend> backend) {
  auto state = std::make_shared<DialogState>();
  state->backend = std::move(backend);
  Plugin plugin;
  plugin.name = "dialog";
  plugin.page_script = std::string(dialog_script());
  plugin.setup = [state](const AppConfig& config) {
    state->product_name = config.product_name;
  };
  plugin.commands["message"] = [state](const Request& request) {
    return message_command(request, *state->backend, state->product_name);
  };
  plugin.commands["save"] = [state](const Request& request) {
    return save_command(request, *state->backend, process_allowed_files());
  };
  return plugin;
}

}  // namespace shell
