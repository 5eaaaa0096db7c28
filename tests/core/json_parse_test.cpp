/*
 * Tests shell::parse_json, which returns either the parsed value or an error text built on the
 * channel label it is given, saying what is wrong and at which line and column. The refused cases
 * cover empty text, syntax errors, invalid UTF-8, raw control characters, out-of-range numbers and
 * nesting deeper than 64 levels. The accepted case shows that exactly 64 levels pass and that
 * brackets inside strings do not count toward depth.
 */
#include "shell/core/json_parse.hpp"

#include <gtest/gtest.h>

namespace {

// nested(3) gives "[[[]]]", so `depth` counts levels of empty arrays.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Refusal {
  const char* name;
  std::string text;
  std::string error;
};

class RefusedJson : public testing::TestWithParam<Refusal> {};

// The library's own "[json.exception...]" texts never reach the page.
TEST_P(RefusedJson, SaysWhatIsWrongAndWhereInTheChannelsWords) {
  const auto parsed = shell::parse_json(GetParam().text, "请求体");
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_EQ(std::get<std::string>(parsed), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedJson,
    testing::Values(
        Refusal{"Empty", "", "请求体不是有效的 JSON：内容为空"},
        Refusal{"Blank", " \n ", "请求体不是有效的 JSON：内容为空"},
        Refusal{"CutShort", R"({"db":)", "请求体不是有效的 JSON：第 1 行第 7 列处意外结束"},
        Refusal{"BadLiteral", "{nope", "请求体不是有效的 JSON：第 1 行第 3 列有意外的字符“o”"},
        Refusal{"TrailingComma", "[1,]", "请求体不是有效的 JSON：第 1 行第 4 列有意外的字符“]”"},
        Refusal{"ColumnsCountCharacters", "[\"中文\",\n \"病区\" x]",
                "请求体不是有效的 JSON：第 2 行第 7 列有意外的字符“x”"},
        Refusal{"UnquotedChinese", "{中:1}",
                "请求体不是有效的 JSON：第 1 行第 2 列有意外的字符“中”"},
        Refusal{"BrokenUtf8InAString", "[\"\xff\"]",
                "请求体不是有效的 JSON：第 1 行第 3 列有无效的 UTF-8 字节 0xFF"},
        Refusal{"RawLineBreakInAString", "[\"a\nb\"]",
                "请求体不是有效的 JSON：第 1 行第 4 列有意外的控制字符 U+000A"},
        Refusal{"NumberOutOfRange", "[1e500]", "请求体不是有效的 JSON：数字超出可表示的范围"},
        Refusal{"SixtyFiveLevels", nested(65), "请求体嵌套超过 64 层（第 1 行第 65 列）"},
        Refusal{"DeepInsideAnObject", "{\"values\":\n" + nested(70000) + "}",
                "请求体嵌套超过 64 层（第 2 行第 64 列）"},
        Refusal{"DeepAndBroken", nested(100).substr(0, 150),
                "请求体嵌套超过 64 层（第 1 行第 65 列）"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AcceptedJson, SixtyFourLevelsAndBracketsInsideStrings) {
  EXPECT_EQ(std::get<nlohmann::json>(shell::parse_json(nested(64), "请求体")).dump(), nested(64));
  // Only brackets of the structure count, not those inside texts.
  const std::string text = R"({"query":")" + std::string(100, '[') + R"(\"{{{{"})";
  // The string holds 100 '[' followed by an escaped quote and braces, and it comes back unchanged.
  EXPECT_EQ(std::get<nlohmann::json>(shell::parse_json(text, "请求体"))["query"],
            std::string(100, '[') + "\"{{{{");
}

}  // namespace
