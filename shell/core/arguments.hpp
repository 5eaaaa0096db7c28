// Reading the members of a command's argument object with clear error texts,
// the same in every bridge. A reader throws ArgumentError; the command turns it
// into its error answer.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/core/request.hpp"

namespace shell {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The argument object itself; bytes or a non-object body are refused.
const nlohmann::json& argument_object(const Request& request);

// A member that is absent or null gives nothing; a member of another type
// than asked throws.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* name);
std::string required_text(const nlohmann::json& object, const char* name);
std::optional<bool> optional_flag(const nlohmann::json& object, const char* name);
const nlohmann::json* optional_member(const nlohmann::json& object, const char* name,
                                      nlohmann::json::value_t type, const char* expected);
// A member that must be sent: absent throws "缺少参数 <name>"; any other type,
// null included, throws "参数 <name> 必须是<expected>".
const nlohmann::json& required_member(const nlohmann::json& object, const char* name,
                                      nlohmann::json::value_t type, const char* expected);

// Runs a command body, answering an ArgumentError with its text.
template <typename Body>
Response with_arguments(Body&& body) {
  try {
    return body();
  } catch (const ArgumentError& error) {
    return Response::error(error.what());
  }
}

}  // namespace shell
