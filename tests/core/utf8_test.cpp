/*
 * Runs shell::is_valid_utf8 over byte strings that each carry the answer it must give. ASCII, CJK
 * and four-byte sequences pass. Truncated, overlong, surrogate, out-of-range, lone continuation
 * and 0xFF bytes fail.
 */
#include "shell/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// valid is the answer is_valid_utf8 must return for bytes.
struct Utf8Case {
  std::string bytes;
  bool valid;
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, AcceptsOnlyWellFormedText) {
  EXPECT_EQ(shell::is_valid_utf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8,
                         testing::Values(Utf8Case{"ascii", true}, Utf8Case{"患者档案", true},
                                         Utf8Case{"\xF0\x9F\x98\x80", true},   // outside the BMP
                                         Utf8Case{"\xE4\xB8", false},          // cut off
                                         Utf8Case{"\xC0\xAF", false},          // overlong "/"
                                         Utf8Case{"\xED\xA0\x80", false},      // surrogate
                                         Utf8Case{"\xF4\x90\x80\x80", false},  // past U+10FFFF
                                         Utf8Case{"\x80", false}, Utf8Case{"a\xFF", false}));

}  // namespace
