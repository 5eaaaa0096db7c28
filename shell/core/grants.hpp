// The capability grants: which commands a page may call and from where.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace shell {

struct GrantEntry {
  bool local = true;                  // execution context: local
  std::vector<std::string> windows;   // glob patterns on window label
  std::vector<std::string> webviews;  // glob patterns on web-view label
  std::optional<std::string> scope;   // command scope; none here
};

struct Grants {
  std::map<std::string, std::vector<GrantEntry>> allowed;  // full command name
  std::map<std::string, std::vector<GrantEntry>> denied;
  // bridge name -> {"allow": [...], "deny": [...]}
  std::map<std::string, nlohmann::json> global_scopes;
};

// Parses the grants document (capabilities/*.json, compiled in).
Grants parse_grants(const std::string& json_text);

bool glob_match(std::string_view pattern, std::string_view text);

// True when the command may run for this caller.
bool acl_allows(const Grants& grants, const std::string& command, const std::string& window_label,
                const std::string& webview_label, bool local);

std::string acl_refusal(const std::string& command);  // "Command X not allowed by ACL"

}  // namespace shell
