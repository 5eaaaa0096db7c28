// The hand-written JSON writer of the select answers: every text must read
// back as the same string in the page, and bytes that are no UTF-8 must not
// reach it.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/plugins/sql/json_text.hpp"

namespace {

using shell::sql::append_json_string;

struct Escape {
  const char* name;
  std::string text;
  const char* json;
};

class JsonString : public testing::TestWithParam<Escape> {};

TEST_P(JsonString, EscapesWhatJsonRequiresAndNothingElse) {
  std::string out = "prefix";
  ASSERT_TRUE(append_json_string(out, GetParam().text));
  EXPECT_EQ(out, std::string("prefix") + GetParam().json);
  EXPECT_EQ(nlohmann::json::parse(out.substr(6)).get<std::string>(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonString,
    testing::Values(Escape{"plain", "abc", R"("abc")"}, Escape{"empty", "", R"("")"},
                    Escape{"quote_and_backslash", "a\"b\\c", R"("a\"b\\c")"},
                    Escape{"short_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    Escape{"other_controls", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
                    Escape{"delete_and_slash_stay", "\x7f/", "\"\x7f/\""},
                    Escape{"chinese", "林越", "\"林越\""},
                    Escape{"two_three_four_bytes", "é€🙂", "\"é€🙂\""},
                    Escape{"largest_code_point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
                    Escape{"noncharacter_is_valid", "\xef\xbf\xbf", "\"\xef\xbf\xbf\""}),
    [](const auto& info) { return std::string(info.param.name); });

class InvalidUtf8 : public testing::TestWithParam<std::string> {};

TEST_P(InvalidUtf8, AppendsNothingAndAnswersFalse) {
  std::string out = "[";
  EXPECT_FALSE(append_json_string(out, GetParam()));
  EXPECT_EQ(out, "[");
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidUtf8,
                         testing::Values(std::string("\x80"),              // lone continuation
                                         std::string("ab\xc3"),            // cut at the end
                                         std::string("\xc3\x28"),          // bad continuation
                                         std::string("\xc0\xaf"),          // overlong slash
                                         std::string("\xe0\x80\xaf"),      // overlong, three bytes
                                         std::string("\xf0\x80\x80\xaf"),  // overlong, four bytes
                                         std::string("\xed\xa0\x80"),      // surrogate half
                                         std::string("\xf4\x90\x80\x80"),  // above U+10FFFF
                                         std::string("\xf8\x88\x80\x80\x80"),
                                         std::string("ok\"\xff")));

TEST(JsonNumbers, RealsReadBackExactlyAndNonFiniteBecomeNull) {
  for (double value : {0.1, -2.5, 1e21, 5e-324, 1.7976931348623157e308, 123456789.125}) {
    std::string out;
    shell::sql::append_json_real(out, value);
    EXPECT_EQ(nlohmann::json::parse(out).get<double>(), value) << out;
  }
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::nan("")}) {
    std::string out;
    shell::sql::append_json_real(out, value);
    EXPECT_EQ(out, "null");
  }
  std::string out;
  shell::sql::append_json_integer(out, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(out, "-9223372036854775808");
}

}  // namespace
