#include "shell/plugins/fs/write_options.hpp"

#include <nlohmann/json.hpp>

namespace shell {
namespace {

std::string member_error(const char* name, const char* expected) {
  return std::string("invalid write options: `") + name + "` must be " +
         expected;
}

}  // namespace

std::variant<WriteOptions, std::string> parse_write_options(
    const std::string* header) {
  WriteOptions options;
  if (header == nullptr) return options;
  const auto value = nlohmann::json::parse(*header, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return options;

  const std::pair<const char*, bool*> flags[] = {
      {"append", &options.append},
      {"create", &options.create},
      {"createNew", &options.create_new},
  };
  for (const auto& [name, target] : flags) {
    const auto it = value.find(name);
    if (it == value.end() || it->is_null()) continue;
    if (!it->is_boolean()) return member_error(name, "true or false");
    *target = it->get<bool>();
  }
  if (const auto it = value.find("mode"); it != value.end() && !it->is_null()) {
    if (!it->is_number_unsigned() || it->get<unsigned long long>() > 07777) {
      return member_error("mode", "a permission number");
    }
    options.mode = it->get<unsigned>();
  }
  if (const auto it = value.find("baseDir"); it != value.end() && !it->is_null()) {
    return std::string("invalid write options: `baseDir` is not supported");
  }
  return options;
}

}  // namespace shell
