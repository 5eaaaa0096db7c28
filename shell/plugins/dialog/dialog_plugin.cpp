/*
 * Builds the "dialog" bridge. Its message and save commands share one DialogState through
 * shared_ptr captures, and setup fills in the product name that the message command uses as the
 * default title.
 */
#include "shell/plugins/dialog/dialog_plugin.hpp"

#include "shell/plugins/dialog/message_command.hpp"
#include "shell/plugins/dialog/save_command.hpp"

#include "shell/page/scripts.hpp"

namespace shell {
namespace {

struct DialogState {
  std::shared_ptr<DialogBackend> backend;
  std::shared_ptr<AllowedFiles> allowed;
  // Written once by setup, before the first command runs.
  std::string product_name;
};

}  // namespace

Plugin make_dialog_plugin(std::shared_ptr<DialogBackend> backend,
                          std::shared_ptr<AllowedFiles> allowed) {
  auto state = std::make_shared<DialogState>();
  state->backend = std::move(backend);
  state->allowed = std::move(allowed);
  Plugin plugin;
  plugin.name = "dialog";
  plugin.page_script = std::string(dialog_script());
  plugin.setup = [state](const AppConfig& config) { state->product_name = config.product_name; };
  plugin.commands["message"] = [state](const Request& request) {
    // Reads product_name without a lock and relies on setup having run before any command.
    return message_command(request, *state->backend, state->product_name);
  };
  plugin.commands["save"] = [state](const Request& request) {
    return save_command(request, *state->backend, *state->allowed);
  };
  return plugin;
}

}  // namespace shell
