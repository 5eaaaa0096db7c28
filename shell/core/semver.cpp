/*
 * Parses a semantic version "major.minor.patch[-pre][+build]" into SemVer and throws
 * std::invalid_argument with the reason on any malformed part. The build suffix is cut off first
 * and the pre-release second, so a "-" inside the build, as in "1.0.0+x-y", stays in the build.
 */
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "shell/core/config.hpp"

namespace shell {
namespace {

[[noreturn]] void fail(const std::string& text, const char* why) {
  throw std::invalid_argument("invalid semantic version \"" + text + "\": " + why);
}

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

// "0" is accepted but "07" is not; a value past the uint64 range makes from_chars report an error
// and is refused as too large.
std::uint64_t number(const std::string& text, std::string_view part) {
  if (!all_digits(part)) fail(text, "a version number must be digits");
  if (part.size() > 1 && part[0] == '0') fail(text, "a version number has a leading zero");
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size())
    fail(text, "a version number is too large");
  return value;
}

// Dot-separated identifiers of [0-9A-Za-z-]; numeric ones of a pre-release
// carry no leading zero.
void check_identifiers(const std::string& text, std::string_view ids, bool numeric_rule) {
  std::size_t start = 0;
  for (;;) {
    const auto dot = ids.find('.', start);
    const auto id = ids.substr(start, dot == std::string_view::npos ? ids.npos : dot - start);
    // Catches empty suffixes and doubled or trailing dots, as in "1.0.0-" or "1.0.0-rc..1".
    if (id.empty()) fail(text, "an empty identifier");
    for (char c : id) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') fail(text, "a bad character");
    }
    // Only the pre-release applies this rule: "1.0.0-rc.01" fails while "1.0.0+build.01" passes.
    if (numeric_rule && all_digits(id) && id.size() > 1 && id[0] == '0') {
      fail(text, "a numeric identifier has a leading zero");
    }
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

}  // namespace

SemVer parse_semver(const std::string& text) {
  std::string_view rest = text;
  SemVer v;
  if (const auto plus = rest.find('+'); plus != rest.npos) {
    v.build = std::string(rest.substr(plus + 1));
    check_identifiers(text, v.build, false);
    rest = rest.substr(0, plus);
  }
  // The first "-" ends the version core, so later dashes belong to the pre-release: "1.2.3-rc-1"
  // gives pre "rc-1".
  if (const auto dash = rest.find('-'); dash != rest.npos) {
    v.pre = std::string(rest.substr(dash + 1));
    check_identifiers(text, v.pre, true);
    rest = rest.substr(0, dash);
  }
  const auto dot1 = rest.find('.');
  const auto dot2 = dot1 == rest.npos ? rest.npos : rest.find('.', dot1 + 1);
  if (dot2 == rest.npos) fail(text, "expected major.minor.patch");
  v.major = number(text, rest.substr(0, dot1));
  v.minor = number(text, rest.substr(dot1 + 1, dot2 - dot1 - 1));
  v.patch = number(text, rest.substr(dot2 + 1));
  return v;
}

}  // namespace shell
