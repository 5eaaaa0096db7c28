/*
 * Turns the capabilities JSON into allow and deny tables keyed by full command name, and answers
 * whether a command may run for a given window label and web-view label. parse_grants checks the
 * document as it goes and throws std::invalid_argument at the first bad piece. Each capability
 * becomes one GrantEntry, copied under every command it lists. Labels are matched with glob_match,
 * byte by byte.
 */
#include "shell/core/grants.hpp"

#include <stdexcept>

namespace shell {
namespace {

std::vector<std::string> string_list(const nlohmann::json& value, const char* what) {
  // A missing list, which value() returns as null, is an empty list rather than an error.
  if (value.is_null()) return {};
  if (!value.is_array()) throw std::invalid_argument(std::string(what) + " must be a list");
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string()) throw std::invalid_argument(std::string(what) + " must hold texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Adds "plugin:<bridge>|<command>" -> entry for every command of a
// {"bridge": ["command", ...]} table.
void add_commands(std::map<std::string, std::vector<GrantEntry>>& table,
                  const nlohmann::json& by_bridge, const GrantEntry& entry) {
  if (by_bridge.is_null()) return;
  if (!by_bridge.is_object()) throw std::invalid_argument("command table must be an object");
  for (const auto& [bridge, commands] : by_bridge.items()) {
    for (const auto& command : string_list(commands, "commands of a bridge")) {
      // Duplicates are kept: two capabilities naming the same command each add an entry, and any
      // one of them matching is enough. Example: {"fs": ["read"]} adds "plugin:fs|read".
      table["plugin:" + bridge + "|" + command].push_back(entry);
    }
  }
}

GrantEntry entry_of(const nlohmann::json& capability) {
  GrantEntry entry;
  // A capability without "context" is treated as local.
  const std::string context = capability.value("context", std::string("local"));
  // Remote pages would need URL patterns, which no capability of ours has.
  if (context != "local") throw std::invalid_argument("unsupported execution context: " + context);
  entry.local = true;
  entry.windows = string_list(capability.value("windows", nlohmann::json()), "windows");
  entry.webviews = string_list(capability.value("webviews", nlohmann::json()), "webviews");
  return entry;
}

void check_scope(const std::string& bridge, const nlohmann::json& scope) {
  if (!scope.is_object()) throw std::invalid_argument("scope of " + bridge + " must be an object");
  // Both lists must be present as arrays even when empty; entries are only checked to be objects,
  // and their contents are stored as given.
  for (const char* list : {"allow", "deny"}) {
    if (!scope.contains(list) || !scope[list].is_array()) {
      throw std::invalid_argument("scope of " + bridge + " needs a list '" + list + "'");
    }
    for (const auto& item : scope[list]) {
      if (!item.is_object()) {
        throw std::invalid_argument("scope entries of " + bridge + " must be objects");
      }
    }
  }
}

bool any_glob(const std::vector<std::string>& patterns, std::string_view text) {
  for (const auto& p : patterns) {
    if (glob_match(p, text)) return true;
  }
  return false;
}

bool entry_matches(const GrantEntry& entry, const std::string& window_label,
                   const std::string& webview_label, bool local) {
  if (entry.local != local) return false;
  // A caller matches when either its window label or its web-view label fits; an entry with
  // neither list matches nothing.
  return any_glob(entry.windows, window_label) || any_glob(entry.webviews, webview_label);
}

bool table_matches(const std::map<std::string, std::vector<GrantEntry>>& table,
                   const std::string& command, const std::string& window_label,
                   const std::string& webview_label, bool local) {
  const auto found = table.find(command);
  if (found == table.end()) return false;
  for (const auto& entry : found->second) {
    if (entry_matches(entry, window_label, webview_label, local)) return true;
  }
  return false;
}

// One bracket expression starting after '['; sets `end` past the closing ']'.
// Returns nullopt when the bracket is not closed (then '[' is literal).
std::optional<bool> bracket_matches(std::string_view pattern, std::size_t start, char c,
                                    std::size_t& end) {
  std::size_t i = start;
  bool negate = false;
  // A leading '!' or '^' inverts the class, so "[!a-c]" on 'd' gives true.
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negate = true;
    ++i;
  }
  bool matched = false;
  bool first = true;
  for (; i < pattern.size(); ++i) {
    // A ']' right after '[' or after the negation is a literal member, so "[]]" matches ']'.
    if (pattern[i] == ']' && !first) {
      end = i + 1;
      return matched != negate;
    }
    first = false;
    // A range needs an end that is not ']', so in "[a-]" both 'a' and '-' are plain members;
    // "[0-9]" on '5' sets matched.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      if (pattern[i] <= c && c <= pattern[i + 2]) matched = true;
      i += 2;
    } else if (pattern[i] == c) {
      matched = true;
    }
  }
  return std::nullopt;
}

}  // namespace

Grants parse_grants(const std::string& json_text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::invalid_argument(std::string("grants are not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw std::invalid_argument("grants must be a JSON object");

  Grants grants;
  // Absent capabilities or global_scopes give empty tables; present but wrongly typed ones throw.
  const auto capabilities = doc.value("capabilities", nlohmann::json::array());
  if (!capabilities.is_array()) throw std::invalid_argument("capabilities must be a list");
  for (const auto& capability : capabilities) {
    if (!capability.is_object()) throw std::invalid_argument("a capability must be an object");
    // The same entry is shared by the capability's allow list and its deny list.
    const GrantEntry entry = entry_of(capability);
    add_commands(grants.allowed, capability.value("allow", nlohmann::json()), entry);
    add_commands(grants.denied, capability.value("deny", nlohmann::json()), entry);
  }

  const auto scopes = doc.value("global_scopes", nlohmann::json::object());
  if (!scopes.is_object()) throw std::invalid_argument("global_scopes must be an object");
  for (const auto& [bridge, scope] : scopes.items()) {
    check_scope(bridge, scope);
    // Stored as the checked JSON, with no further interpretation here.
    grants.global_scopes[bridge] = scope;
  }
  return grants;
}

// Shell-style glob: '*' any run (also empty), '?' one byte, '[...]' a
// class with ranges and '!'/'^' negation, '\' escapes the next character.
// Byte by byte on purpose, not fnmatch(3): that reads the text in the
// process's locale, which GTK takes from the environment, so '?' and '[é]'
// would match one byte in the test host and one character in the window.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with a single backtrack point: star_p is the pattern index just after the
  // last '*', and star_t is the text index that star has absorbed up to.
  std::size_t p = 0, t = 0;
  std::size_t star_p = std::string_view::npos, star_t = 0;
  while (t < text.size()) {
    bool advanced = false;
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        // Record the star and let it first match nothing.
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (c == '?') {
        ++p;
        ++t;
        advanced = true;
      } else if (c == '[') {
        std::size_t end = 0;
        const auto hit = bracket_matches(pattern, p + 1, text[t], end);
        if (hit.has_value()) {
          if (*hit) {
            p = end;
            ++t;
            advanced = true;
          }
        } else if (text[t] == '[') {
          ++p;
          ++t;
          advanced = true;
        }
      } else {
        char literal = c;
        std::size_t width = 1;
        // A lone '\' at the end of the pattern matches a literal backslash.
        if (c == '\\' && p + 1 < pattern.size()) {
          literal = pattern[p + 1];
          width = 2;
        }
        if (literal == text[t]) {
          p += width;
          ++t;
          advanced = true;
        }
      }
    }
    if (advanced) continue;
    // With no star to retry from, the mismatch is final.
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    // The last star swallows one more text byte and the pattern after it is retried. Example:
    // "*.js" on "a.json" matches ".js" from byte 1, then 'o' has no pattern left, so the star
    // grows until the text ends and the match fails.
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool acl_allows(const Grants& grants, const std::string& command, const std::string& window_label,
                const std::string& webview_label, bool local) {
  // Deny is checked first, so a command in both tables is refused even when an allow entry's
  // labels would fit.
  if (table_matches(grants.denied, command, window_label, webview_label, local)) return false;
  // A command found in neither table is refused.
  return table_matches(grants.allowed, command, window_label, webview_label, local);
}

std::string acl_refusal(const std::string& command) {
  return "Command " + command + " not allowed by ACL";
}

}  // namespace shell
