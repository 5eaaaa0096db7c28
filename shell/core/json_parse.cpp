#include "shell/core/json_parse.hpp"

#include <cstdio>
#include <optional>

#include "shell/core/utf8.hpp"

namespace shell {
namespace {

// "第 L 行第 C 列" of the byte at `offset`, columns counted in characters.
std::string place_of(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列";
}

std::string hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// What was found where the syntax allows nothing of its kind.
std::string found_at(std::string_view text, std::size_t offset) {
  const auto c = static_cast<unsigned char>(text[offset]);
  if (c > 0x20 && c < 0x7F) return "有意外的字符“" + std::string(1, static_cast<char>(c)) + "”";
  if (c == ' ') return "有意外的空格";
  if (c < 0x80) return "有意外的控制字符 " + hex("U+%04X", c);
  const std::size_t length = utf8_sequence_length(
      reinterpret_cast<const unsigned char*>(text.data()) + offset, text.size() - offset);
  if (length > 1) return "有意外的字符“" + std::string(text.substr(offset, length)) + "”";
  return "有无效的 UTF-8 字节 " + hex("0x%02X", c);
}

// Where a bracket outside the strings opens one level too many. A plain scan:
// the text is not parsed yet and may be as deep as it is long.
std::optional<std::size_t> too_deep_at(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::variant<nlohmann::json, std::string> parse_json(std::string_view text,
                                                     std::string_view subject) {
  const std::string invalid = std::string(subject) + "不是有效的 JSON：";
  if (const auto deep = too_deep_at(text)) {
    return std::string(subject) + "嵌套超过 " + std::to_string(kMaxJsonDepth) + " 层（" +
           place_of(text, *deep) + "）";
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    if (blank(text)) return invalid + "内容为空";
    // `byte` counts from 1; past the last byte means the text ended early.
    const std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
    if (offset >= text.size()) return invalid + place_of(text, text.size()) + "处意外结束";
    return invalid + place_of(text, offset) + found_at(text, offset);
  } catch (const nlohmann::json::exception&) {
    // The one other refusal of the parser: a number beyond a double's range.
    return invalid + "数字超出可表示的范围";
  }
}

}  // namespace shell
