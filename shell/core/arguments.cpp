/*
 * Checks the members of a command's JSON argument object and throws ArgumentError with texts that
 * name the member. argument_object vets the body first. The text and flag readers all go through
 * optional_member, which finds the member and then checks its type.
 */
#include "shell/core/arguments.hpp"

namespace shell {
namespace {

[[noreturn]] void wrong_type(const char* name, const char* expected) {
  throw ArgumentError(std::string("参数 ") + name + " 必须是" + expected);
}

[[noreturn]] void missing(const char* name) {
  throw ArgumentError(std::string("缺少参数 ") + name);
}

}  // namespace

const nlohmann::json& argument_object(const Request& request) {
  // A bytes body is refused even when args also happens to hold an object.
  if (request.has_bytes || !request.args.is_object()) {
    throw ArgumentError("参数格式错误：应为 JSON 对象");
  }
  return request.args;
}

const nlohmann::json* optional_member(const nlohmann::json& object, const char* name,
                                      nlohmann::json::value_t type, const char* expected) {
  const auto it = object.find(name);
  // Null counts as absent, so a sender may pass null to mean the member was not given.
  if (it == object.end() || it->is_null()) return nullptr;
  if (it->type() != type) wrong_type(name, expected);
  return &*it;
}

const nlohmann::json& required_member(const nlohmann::json& object, const char* name,
                                      nlohmann::json::value_t type, const char* expected) {
  const auto it = object.find(name);
  if (it == object.end()) missing(name);
  if (it->type() != type) wrong_type(name, expected);
  return *it;
}

std::optional<std::string> optional_text(const nlohmann::json& object, const char* name) {
  const auto* member = optional_member(object, name, nlohmann::json::value_t::string, "文本");
  if (member == nullptr) return std::nullopt;
  return member->get<std::string>();
}

std::string required_text(const nlohmann::json& object, const char* name) {
  auto text = optional_text(object, name);
  // An explicit null reaches here as nullopt, so it throws the missing text, unlike
  // required_member, which reports null as the wrong type.
  if (!text) missing(name);
  return *text;
}

std::optional<bool> optional_flag(const nlohmann::json& object, const char* name) {
  const auto* member =
      optional_member(object, name, nlohmann::json::value_t::boolean, " true 或 false");
  if (member == nullptr) return std::nullopt;
  return member->get<bool>();
}

}  // namespace shell
