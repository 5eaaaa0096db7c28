/*
 * Reads the write options from the header's JSON text. An absent header, unparsable text, a
 * non-object value or a null member leaves the defaults in place. A member of the wrong type, or
 * any baseDir, gives back an error text instead of options.
 */
#include "shell/plugins/fs/write_options.hpp"

#include <nlohmann/json.hpp>

namespace shell {
namespace {

std::string member_error(const char* name, const char* expected) {
  return std::string("写入选项 ") + name + " 必须是" + expected;
}

}  // namespace

std::variant<WriteOptions, std::string> parse_write_options(const std::string* header) {
  WriteOptions options;
  if (header == nullptr) return options;
  // Parsing without exceptions: bad JSON yields a discarded value instead of throwing.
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
    if (!it->is_boolean()) return member_error(name, " true 或 false");
    *target = it->get<bool>();
  }
  if (const auto it = value.find("mode"); it != value.end() && !it->is_null()) {
    // A mode up to 07777 passes here, for example 04644; FileWriter later keeps only its 0777
    // bits.
    if (!it->is_number_unsigned() || it->get<unsigned long long>() > 07777) {
      return member_error("mode", "权限数字");
    }
    options.mode = it->get<unsigned>();
  }
  if (const auto it = value.find("baseDir"); it != value.end() && !it->is_null()) {
    return std::string("不支持写入选项 baseDir");
  }
  return options;
}

}  // namespace shell
