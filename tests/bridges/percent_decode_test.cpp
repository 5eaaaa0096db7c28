/*
 * Checks percent_decode against good and broken escapes; nullopt marks input that must be refused.
 */
#include "shell/core/percent_decode.hpp"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
  const char* encoded;
  std::optional<std::string> decoded;
};

class PercentDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, DecodesEscapesAndRefusesBrokenOnes) {
  EXPECT_EQ(shell::percent_decode(GetParam().encoded), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecode,
    testing::Values(DecodeCase{"%2Fhome%2Fnurse%2F%E6%82%A3%E8%80%85.xlsx",
                               "/home/nurse/患者.xlsx"},
                    DecodeCase{"a%20b", "a b"},
                    DecodeCase{"plain-name_(1)!~*'.xlsx", "plain-name_(1)!~*'.xlsx"},
                    DecodeCase{"%2f%2F", "//"},  // either case of hex digits
                    DecodeCase{"a+b", "a+b"},    // "+" is no space in a URI component
                    DecodeCase{"", ""}, DecodeCase{"%ZZ", std::nullopt},
                    DecodeCase{"abc%4", std::nullopt},  // cut-off escape at the end
                    DecodeCase{"%", std::nullopt}));

}  // namespace
