/*
 * Tests grant parsing and the ACL check. parse_grants turns a capabilities JSON document into
 * allowed and denied command entries plus global scopes per plug-in. acl_allows then decides a
 * call by exact command name, window, webview label and whether the caller is local. The first
 * tests pin down the shape of the app's own parsed capabilities. Parameterised cases then check
 * access decisions, the glob matcher, and that malformed documents are rejected with
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/core/grants.hpp"
#include "src/capabilities.hpp"

namespace {

const shell::Grants& app_grants() {
  // Parsed once on first use, as a function-local static; if the capabilities failed to parse,
  // every test calling this would fail here.
  static const shell::Grants grants = shell::parse_grants(std::string(app_capabilities_json()));
  return grants;
}

TEST(AppGrants, HoldExactly109CommandsEachLocalInMainOnly) {
  const auto& grants = app_grants();
  EXPECT_EQ(grants.allowed.size(), 109u);
  EXPECT_TRUE(grants.denied.empty());
  for (const auto& [name, entries] : grants.allowed) {
    ASSERT_EQ(entries.size(), 1u) << name;
    // Since each entry is local-only and limited to "main", the ACL cases below expect every other
    // window and every remote caller to be refused.
    EXPECT_TRUE(entries[0].local) << name;
    EXPECT_EQ(entries[0].windows, std::vector<std::string>{"main"}) << name;
    EXPECT_TRUE(entries[0].webviews.empty()) << name;
    EXPECT_FALSE(entries[0].scope.has_value()) << name;
  }
}

TEST(AppGrants, CountCommandsPerBridge) {
  std::map<std::string, int> per_bridge;
  for (const auto& [name, entries] : app_grants().allowed) {
    // rfind starting at position 0 only tests whether the name begins with "plugin:".
    ASSERT_EQ(name.rfind("plugin:", 0), 0u) << name;
    // The plug-in name lies between the 7-character prefix and the '|'. For "plugin:sql|load",
    // find gives 10, so substr(7, 3) yields "sql".
    per_bridge[name.substr(7, name.find('|') - 7)]++;
  }
  // These counts add up to 109, the total checked by the first test.
  const std::map<std::string, int> expected{
      {"sql", 4},   {"dialog", 3},  {"fs", 12},    {"opener", 2}, {"app", 7},
      {"event", 4}, {"image", 5},   {"menu", 22},  {"path", 8},   {"resources", 1},
      {"tray", 11}, {"webview", 4}, {"window", 26}};
  EXPECT_EQ(per_bridge, expected);
}

TEST(AppGrants, GlobalScopesOfFsAndOpener) {
  const auto& scopes = app_grants().global_scopes;
  ASSERT_EQ(scopes.size(), 2u);
  // The scopes are compared as parsed JSON, so key order and whitespace do not matter.
  EXPECT_EQ(scopes.at("fs"), nlohmann::json::parse(R"({"allow":[],"deny":[]})"));
  EXPECT_EQ(scopes.at("opener"), nlohmann::json::parse(R"({"allow":[
      {"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}],"deny":[]})"));
}

struct AclCase {
  const char* command;
  const char* window;
  bool local;
  bool allowed;
};

void PrintTo(const AclCase& c, std::ostream* os) {
  *os << '"' << c.command << "\" from " << c.window << (c.local ? " (local)" : " (remote)");
}

class AppAcl : public testing::TestWithParam<AclCase> {};

TEST_P(AppAcl, DecidesByExactNameContextAndWindow) {
  const auto& c = GetParam();
  // The window name is also passed as the webview label; the app's grants carry no webview
  // patterns, so only the window and the local flag decide.
  EXPECT_EQ(shell::acl_allows(app_grants(), c.command, c.window, c.window, c.local), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppAcl,
    testing::Values(
        // The six commands the page sends, and a sample of the rest.
        AclCase{"plugin:sql|load", "main", true, true},
        AclCase{"plugin:sql|select", "main", true, true},
        AclCase{"plugin:sql|execute", "main", true, true},
        AclCase{"plugin:dialog|message", "main", true, true},
        AclCase{"plugin:dialog|save", "main", true, true},
        AclCase{"plugin:fs|write_file", "main", true, true},
        AclCase{"plugin:opener|open_url", "main", true, true},
        AclCase{"plugin:fs|read_text_file_lines_next", "main", true, true},
        AclCase{"plugin:menu|set_as_windows_menu_for_nsapp", "main", true, true},
        AclCase{"plugin:window|title", "main", true, true},
        AclCase{"plugin:resources|close", "main", true, true},
        // Not granted.
        AclCase{"plugin:fs|remove", "main", true, false},
        AclCase{"plugin:fs|copy_file", "main", true, false},
        AclCase{"plugin:window|close", "main", true, false},
        AclCase{"plugin:sql|drop", "main", true, false},
        // Exact names only: no case folding, no prefix or trailing garbage.
        AclCase{"plugin:SQL|select", "main", true, false},
        AclCase{"plugin:sql|select ", "main", true, false},
        AclCase{"plugin:sql|selec", "main", true, false},
        AclCase{"sql|select", "main", true, false}, AclCase{"", "main", true, false},
        // Granted command from another window or a page that is not ours.
        AclCase{"plugin:sql|select", "other", true, false},
        AclCase{"plugin:sql|select", "main2", true, false},
        AclCase{"plugin:sql|select", "", true, false},
        AclCase{"plugin:sql|select", "main", false, false},
        AclCase{"plugin:dialog|message", "main", false, false}));

TEST(AclRefusal, NamesTheCommand) {
  // The router returns this same text for every refused call, as the router tests expect.
  EXPECT_EQ(shell::acl_refusal("plugin:fs|remove"), "Command plugin:fs|remove not allowed by ACL");
}

TEST(Acl, DeniedEntryOverridesAllowedOne) {
  const auto grants = shell::parse_grants(R"({"capabilities":[
      {"windows":["*"],"allow":{"fs":["read","write"]}},
      {"windows":["main"],"deny":{"fs":["write"]}}]})");
  // The deny in the main-only capability beats the wildcard allow for "main", but other windows
  // still get write because the deny does not match them.
  EXPECT_TRUE(shell::acl_allows(grants, "plugin:fs|read", "main", "main", true));
  EXPECT_FALSE(shell::acl_allows(grants, "plugin:fs|write", "main", "main", true));
  EXPECT_TRUE(shell::acl_allows(grants, "plugin:fs|write", "other", "other", true));
}

TEST(Acl, WebviewPatternAloneGrants) {
  const auto grants = shell::parse_grants(
      R"({"capabilities":[{"windows":[],"webviews":["side-*"],"allow":{"sql":["load"]}}]})");
  // An empty windows list does not block the call: it passes on the webview label alone, and fails
  // when that label does not match.
  EXPECT_TRUE(shell::acl_allows(grants, "plugin:sql|load", "main", "side-1", true));
  EXPECT_FALSE(shell::acl_allows(grants, "plugin:sql|load", "main", "main", true));
}

struct GlobCase {
  const char* pattern;
  const char* text;
  bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.pattern << " ~ " << c.text; }

class Glob : public testing::TestWithParam<GlobCase> {};

TEST_P(Glob, MatchesLikeAShellGlob) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::glob_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

// An unclosed '[' matches itself literally, ']' right after '[' is a member of the set, '!'
// negates the set, and a backslash makes '*' literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Glob,
    testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "mai", false},
                    GlobCase{"main", "mainx", false}, GlobCase{"main", "Main", false},
                    GlobCase{"*", "", true}, GlobCase{"*", "anything", true},
                    GlobCase{"m*n", "main", true}, GlobCase{"m*n", "mainx", false},
                    GlobCase{"*in*", "main", true}, GlobCase{"a*b*c", "aXbYbZc", true},
                    GlobCase{"a*b*c", "aXbYbZ", false}, GlobCase{"ma?n", "main", true},
                    GlobCase{"ma?n", "man", false}, GlobCase{"w[0-9]", "w7", true},
                    GlobCase{"w[0-9]", "wx", false}, GlobCase{"w[!0-9]", "wx", true},
                    GlobCase{"w[]]", "w]", true}, GlobCase{"w[", "w[", true},
                    GlobCase{"\\*", "*", true}, GlobCase{"\\*", "x", false},
                    GlobCase{"https://*", "https://a/b?c", true},
                    GlobCase{"mailto:*", "mailto:", true}, GlobCase{"", "", true},
                    GlobCase{"", "x", false}));

struct BadGrants {
  const char* why;
  const char* json;
};

void PrintTo(const BadGrants& c, std::ostream* os) { *os << c.why; }

class RejectsBadGrants : public testing::TestWithParam<BadGrants> {};

TEST_P(RejectsBadGrants, WithInvalidArgument) {
  // Every kind of bad input, from broken syntax to a wrong member type, must come out as
  // std::invalid_argument rather than as an exception from the JSON library.
  EXPECT_THROW(shell::parse_grants(GetParam().json), std::invalid_argument) << GetParam().why;
}

// A "remote" context is refused outright, and a global scope must have both allow and deny, with
// objects as its entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectsBadGrants,
    testing::Values(BadGrants{"not JSON", "{"}, BadGrants{"not an object", "[]"},
                    BadGrants{"capabilities not a list", R"({"capabilities":{}})"},
                    BadGrants{"remote context", R"({"capabilities":[{"context":"remote"}]})"},
                    BadGrants{"windows not texts", R"({"capabilities":[{"windows":[1]}]})"},
                    BadGrants{"commands not a list",
                              R"({"capabilities":[{"allow":{"fs":"read"}}]})"},
                    BadGrants{"scope without deny", R"({"global_scopes":{"fs":{"allow":[]}}})"},
                    BadGrants{"scope entry not object",
                              R"({"global_scopes":{"fs":{"allow":["x"],"deny":[]}}})"}));

}  // namespace
