/*
 * Tests the opener URL scope, both as the application's compiled-in grants carry it and for a
 * hand-made scope that has a deny entry.
 */
#include "shell/plugins/opener/url_scope.hpp"

#include <gtest/gtest.h>

#include "shell/core/grants.hpp"
#include "src/capabilities.hpp"

namespace {

// The opener scope exactly as the application's grants carry it.
const nlohmann::json& application_opener_scope() {
  // Parsed once and kept for all cases; at throws if the grants have no opener scope.
  static const shell::Grants grants = shell::parse_grants(std::string(app_capabilities_json()));
  return grants.global_scopes.at("opener");
}

class OpenerScope : public testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(OpenerScope, OpensOnlyTheFourSchemesOfTheGrants) {
  EXPECT_EQ(shell::opener_url_allowed(GetParam().first, application_opener_scope()),
            GetParam().second)
      << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenerScope,
    testing::Values(std::pair{"mailto:ward@example.org", true}, std::pair{"tel:+86-10-1234", true},
                    std::pair{"http://example.org/a/b?c=d#e", true},
                    std::pair{"https://example.org/", true}, std::pair{"https://", true},
                    std::pair{"file:///etc/passwd", false}, std::pair{"javascript:alert(1)", false},
                    std::pair{"ftp://example.org/", false}, std::pair{"httpx://example.org", false},
                    std::pair{" https://example.org", false}, std::pair{"", false}));

// The deny entry wins over a matching allow entry, and a null scope allows no address.
TEST(OpenerScope, ADenyEntryOverridesAnAllowAndNoScopeAllowsNothing) {
  const nlohmann::json scope = {{"allow", {{{"url", "https://*"}}}},
                                {"deny", {{{"url", "https://blocked.example/*"}}}}};
  EXPECT_TRUE(shell::opener_url_allowed("https://ok.example/", scope));
  EXPECT_FALSE(shell::opener_url_allowed("https://blocked.example/x", scope));
  EXPECT_FALSE(shell::opener_url_allowed("https://ok.example/", nlohmann::json()));
}

}  // namespace
