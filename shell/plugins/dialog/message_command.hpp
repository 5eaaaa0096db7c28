// "plugin:dialog|message": a message box or a yes/no question.
#pragma once

#include <string>

#include "shell/core/request.hpp"
#include "shell/plugins/dialog/backend.hpp"

namespace shell {

// The box the arguments ask for; throws ArgumentError. `product_name` is the
// title when the call names none.
MessageRequest message_request(const Request& request, const std::string& product_name);

Response message_command(const Request& request, DialogBackend& backend,
                         const std::string& product_name);

}  // namespace shell
