// The hand-written JSON writer of the select answers: every text must read
// back as the same string in the page, and bytes that are no UTF-8 must not
// reach it.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/plugins/sql/json_text.hpp"

namespace {

using shell::sql::JsonOut;

// What a writer leaves after `prefix`, and whether it wrote.
struct Written {
  bool ok;
  std::string text;
};

Written string_after(std::string prefix, std::string_view text) {
  JsonOut out(std::move(prefix));
  const bool ok = shell::sql::write_json_string(out, text);
  return {ok, std::move(out).take()};
}

template <typename Value>
std::string number(void (*write)(JsonOut&, Value), Value value) {
  JsonOut out;
  write(out, value);
  return std::move(out).take();
}

struct Escape {
  const char* name;
  std::string text;
  std::string json;
};

// Long texts are escaped piece by piece: a sequence or an escape may fall on
// the border between two pieces.
const std::string kLongPlain(5000, 'a');
const std::string kAcrossText = std::string(4094, 'a') + "字\n" + std::string(4093, 'b') + "\n\\";
const std::string kAcrossJson =
    std::string(4094, 'a') + "字\\n" + std::string(4093, 'b') + "\\n\\\\";

class JsonString : public testing::TestWithParam<Escape> {};

TEST_P(JsonString, EscapesWhatJsonRequiresAndNothingElse) {
  const Written out = string_after("prefix", GetParam().text);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.text, std::string("prefix") + GetParam().json);
  EXPECT_EQ(nlohmann::json::parse(out.text.substr(6)).get<std::string>(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonString,
    testing::Values(Escape{"plain", "abc", R"("abc")"}, Escape{"empty", "", R"("")"},
                    Escape{"quote_and_backslash", "a\"b\\c", R"("a\"b\\c")"},
                    Escape{"short_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    Escape{"other_controls", std::string("\x00\x01\x1f", 3),
                           R"("\u0000\u0001\u001f")"},
                    Escape{"delete_and_slash_stay", "\x7f/", "\"\x7f/\""},
                    Escape{"chinese", "林越", "\"林越\""},
                    Escape{"two_three_four_bytes", "é€🙂", "\"é€🙂\""},
                    Escape{"largest_code_point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
                    Escape{"noncharacter_is_valid", "\xef\xbf\xbf", "\"\xef\xbf\xbf\""},
                    Escape{"long_plain", kLongPlain, '"' + kLongPlain + '"'},
                    Escape{"long_with_sequence_and_escapes_across_pieces", kAcrossText,
                           '"' + kAcrossJson + '"'}),
    [](const auto& info) { return std::string(info.param.name); });

class InvalidUtf8 : public testing::TestWithParam<std::string> {};

TEST_P(InvalidUtf8, AppendsNothingAndAnswersFalse) {
  const Written out = string_after("[", GetParam());
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, "[");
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
                                         std::string("ok\"\xff"),
                                         std::string(9000, '"') + "\xc3"));  // after the text grew

// Plain ASCII is skipped eight bytes at a time: a byte that needs an escape
// or starts a sequence must be seen at every place in such a word.
TEST(JsonStringWords, EveryByteThatMattersIsSeenWhereverItFallsInAWord) {
  struct Byte {
    std::string in;
    std::string out;  // empty: the text is refused
  };
  const Byte bytes[] = {
      {"\"", "\\\""},      {"\\", "\\\\"}, {"\n", "\\n"},    {std::string(1, '\0'), "\\u0000"},
      {"\x1f", "\\u001f"}, {" ", " "},     {"\x7f", "\x7f"}, {"é", "é"},
      {"字", "字"},        {"\xff", ""},   {"\xe5\xad", ""}};
  for (std::size_t place = 0; place < 16; ++place) {
    for (const Byte& byte : bytes) {
      const std::string before(place, 'a'), after(16 - place, 'b');
      const Written out = string_after("", before + byte.in + after);
      SCOPED_TRACE(testing::Message() << "at " << place << ": " << testing::PrintToString(byte.in));
      if (byte.out.empty()) {
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.text, "");
      } else {
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.text, '"' + before + byte.out + after + '"');
      }
    }
  }
}

TEST(JsonNumbers, RealsReadBackExactlyAndNonFiniteBecomeNull) {
  for (double value : {0.1, -2.5, 1e21, 5e-324, 1.7976931348623157e308, 123456789.125}) {
    const std::string out = number(shell::sql::write_json_real, value);
    EXPECT_EQ(nlohmann::json::parse(out).get<double>(), value) << out;
  }
  for (double value : {std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(number(shell::sql::write_json_real, value), "null");
  }
  EXPECT_EQ(number(shell::sql::write_json_integer, std::numeric_limits<std::int64_t>::min()),
            "-9223372036854775808");
}

}  // namespace
