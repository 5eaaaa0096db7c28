/*
 * Checks shell::parse_semver against two tables. Each well-formed version must split into exactly
 * the expected major, minor, patch, pre-release and build parts. Each malformed text must throw
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/core/config.hpp"

namespace {

// One accepted version and what parsing must yield from it; pre and build are empty strings when
// the text has no "-" or "+" part.
struct GoodVersion {
  const char* text;
  std::uint64_t major, minor, patch;
  const char* pre;
  const char* build;
};

// Lets gtest name a failing case by its version text instead of dumping the struct's bytes.
void PrintTo(const GoodVersion& c, std::ostream* os) { *os << c.text; }

class SemVerParse : public testing::TestWithParam<GoodVersion> {};

TEST_P(SemVerParse, SplitsEveryPart) {
  const auto& c = GetParam();
  const auto v = shell::parse_semver(c.text);
  EXPECT_EQ(v.major, c.major);
  EXPECT_EQ(v.minor, c.minor);
  EXPECT_EQ(v.patch, c.patch);
  EXPECT_EQ(v.pre, c.pre);
  EXPECT_EQ(v.build, c.build);
}

// The last case is the largest std::uint64_t, so a numeric part may use the full 64-bit range
// without wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, SemVerParse,
                         testing::Values(GoodVersion{"0.1.0", 0, 1, 0, "", ""},
                                         GoodVersion{"10.20.30", 10, 20, 30, "", ""},
                                         GoodVersion{"1.0.0-alpha.1", 1, 0, 0, "alpha.1", ""},
                                         GoodVersion{"1.0.0-0a.x-y", 1, 0, 0, "0a.x-y", ""},
                                         GoodVersion{"1.0.0+001.sha-5", 1, 0, 0, "", "001.sha-5"},
                                         GoodVersion{"1.2.3-rc.1+build.7", 1, 2, 3, "rc.1",
                                                     "build.7"},
                                         GoodVersion{"18446744073709551615.0.0",
                                                     18446744073709551615ull, 0, 0, "", ""}));

class SemVerRejects : public testing::TestWithParam<const char*> {};

TEST_P(SemVerRejects, TextThatIsNoSemanticVersion) {
  EXPECT_THROW(shell::parse_semver(GetParam()), std::invalid_argument);
}

// Rejected because of a missing or extra part, a "v" prefix, leading zeros in numbers or in
// numeric pre-release identifiers ("01"), an empty pre-release, build or dot-separated identifier,
// "_" in build metadata, surrounding spaces, a sign, or 2^64, one past the largest value.
INSTANTIATE_TEST_SUITE_P(Cases, SemVerRejects,
                         testing::Values("", "0.1", "0.1.0.0", "v0.1.0", "01.1.0", "0.01.0",
                                         "0.1.00", "0.1.0-", "0.1.0-01", "0.1.0-a..b", "0.1.0+",
                                         "0.1.0+a_b", " 0.1.0", "0.1.0 ", "1..0", "-1.0.0",
                                         "18446744073709551616.0.0"));

}  // namespace
