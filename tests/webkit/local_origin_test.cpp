/*
 * Tests is_local_uri, which accepts only the application's scheme with the host exactly localhost,
 * followed by nothing or by a path, query or fragment, and local_url, which puts an application
 * path under that origin.
 */
#include "shell/webkit/local_origin.hpp"

#include <gtest/gtest.h>

namespace {

using shell::gtk::is_local_uri;

class LocalOrigin : public testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(LocalOrigin, AcceptsOnlyTheExactSchemeAndHost) {
  EXPECT_EQ(is_local_uri(GetParam().first), GetParam().second) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LocalOrigin,
    testing::Values(
        std::pair{"zentrivo://localhost/index.html", true}, std::pair{"zentrivo://localhost", true},
        std::pair{"zentrivo://localhost/", true}, std::pair{"zentrivo://localhost?x=1", true},
        std::pair{"zentrivo://localhost#top", true},
        std::pair{"zentrivo://localhost.example/index.html", false},
        std::pair{"zentrivo://localhost@example/index.html", false},
        std::pair{"zentrivo://localhost:8080/index.html", false},
        std::pair{"zentrivo://other/index.html", false},
        std::pair{"http://localhost/index.html", false},
        std::pair{"https://example.invalid/zentrivo://localhost/", false}, std::pair{"", false}));

TEST(LocalUrl, PutsTheApplicationPathUnderTheOrigin) {
  EXPECT_EQ(shell::gtk::local_url("index.html"), "zentrivo://localhost/index.html");
  // A leading slash is not doubled.
  EXPECT_EQ(shell::gtk::local_url("/index.html"), "zentrivo://localhost/index.html");
}

}  // namespace
