/*
 * Checks shell::parse_url on a development-server address and on a URL with every part. A table of
 * texts that are not absolute URLs must each throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/core/url.hpp"

namespace {

TEST(UrlParse, DevelopmentServerAddress) {
  const auto url = shell::parse_url("http://localhost:1420");
  EXPECT_EQ(url.scheme, "http");
  EXPECT_EQ(url.host, "localhost");
  // The port is read as a number, and an address with no path gets "/".
  EXPECT_EQ(url.port, 1420);
  EXPECT_EQ(url.path, "/");
}

TEST(UrlParse, AllParts) {
  // The scheme and host come back lower-cased, and the user part before "@" does not end up in
  // host.
  const auto url = shell::parse_url("HTTPS://user@Example.org:8443/a/b?x=1#top");
  EXPECT_EQ(url.scheme, "https");
  EXPECT_EQ(url.host, "example.org");
  EXPECT_EQ(url.port, 8443);
  EXPECT_EQ(url.path, "/a/b");
  EXPECT_EQ(url.query, "x=1");
  EXPECT_EQ(url.fragment, "top");
  // Without "//" there is no host, so everything after the colon becomes the path.
  EXPECT_EQ(shell::parse_url("mailto:a@b.c").path, "a@b.c");
}

class UrlRejects : public testing::TestWithParam<const char*> {};

TEST_P(UrlRejects, TextThatIsNoAbsoluteUrl) {
  EXPECT_THROW(shell::parse_url(GetParam()), std::invalid_argument);
}

// Each text lacks a scheme, its colon or its "//", or has an empty host, a port above 65535 or
// with a non-digit, whitespace, or a scheme starting with a digit.
INSTANTIATE_TEST_SUITE_P(Cases, UrlRejects,
                         testing::Values("", "localhost", "http//localhost", "http:localhost",
                                         "http://", "http://:1420", "http://localhost:99999",
                                         "http://localhost:14x0", "http://local host", "1http://x",
                                         "://x", "http://a\tb"));

}  // namespace
