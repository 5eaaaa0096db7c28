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
    testing::Values(
        DecodeCase{"%2Fhome%2Fnurse%2F%E6%82%A3%E8%80%85.xlsx", "/home/nurse/患者.xlsx"},
        DecodeCase{"a%20b", "a b"},
        DecodeCase{"plain-name_(1)!~*'.xlsx", "plain-name_(1)!~*'.xlsx"},
        DecodeCase{"%2f%2F", "//"},      // either case of hex digits
        DecodeCase{"a+b", "a+b"},        // "+" is no space in a URI component
        DecodeCase{"", ""},
        DecodeCase{"%ZZ", std::nullopt},
        DecodeCase{"abc%4", std::nullopt},  // cut-off escape at the end
        DecodeCase{"%", std::nullopt}));

struct Utf8Case {
  std::string bytes;
  bool valid;
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, AcceptsOnlyWellFormedText) {
  EXPECT_EQ(shell::is_valid_utf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8,
    testing::Values(Utf8Case{"ascii", true}, Utf8Case{"患者档案", true},
                    Utf8Case{"\xF0\x9F\x98\x80", true},       // outside the BMP
                    Utf8Case{"\xE4\xB8", false},              // cut off
                    Utf8Case{"\xC0\xAF", false},              // overlong "/"
                    Utf8Case{"\xED\xA0\x80", false},          // surrogate
                    Utf8Case{"\xF4\x90\x80\x80", false},      // past U+10FFFF
                    Utf8Case{"\x80", false}, Utf8Case{"a\xFF", false}));

}  // namespace
