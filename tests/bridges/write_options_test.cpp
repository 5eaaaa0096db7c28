/*
 * Checks parse_write_options on the options header. A missing header, or one that is not a JSON
 * object, gives the defaults: no append, create on, no createNew. An object gives its members, and
 * unknown keys are ignored. A known member with the wrong type or range, or the unsupported
 * baseDir, gives an error text that names the member.
 */
#include "shell/plugins/fs/write_options.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WriteOptions, AnythingButAJsonObjectMeansTheDefaults) {
  // Covers the literal "undefined", JSON null, a number, an array and text that is not JSON.
  for (const std::string header : {"undefined", "null", "5", "[true]", "{not json"}) {
    const auto options = shell::parse_write_options(&header);
    ASSERT_TRUE(std::holds_alternative<shell::WriteOptions>(options)) << header;
    const auto& o = std::get<shell::WriteOptions>(options);
    EXPECT_FALSE(o.append) << header;
    EXPECT_TRUE(o.create) << header;
    EXPECT_FALSE(o.create_new) << header;
  }
  // A null header pointer also gives the defaults.
  EXPECT_TRUE(std::holds_alternative<shell::WriteOptions>(shell::parse_write_options(nullptr)));
}

TEST(WriteOptions, AnObjectGivesItsMembers) {
  const std::string header = R"({"append":true,"create":false,"mode":420,"unknown":1})";
  const auto o = std::get<shell::WriteOptions>(shell::parse_write_options(&header));
  EXPECT_TRUE(o.append);
  EXPECT_FALSE(o.create);
  // The mode arrives as a decimal JSON number: 420 is 0644 in octal.
  EXPECT_EQ(o.mode, 0644u);
}

class BadWriteOptions : public testing::TestWithParam<std::pair<const char*, const char*>> {};

// A mistyped member is refused, not replaced by a default that would truncate.
TEST_P(BadWriteOptions, AreRefusedWithTheMemberNamed) {
  const std::string header = GetParam().first;
  const auto options = shell::parse_write_options(&header);
  ASSERT_TRUE(std::holds_alternative<std::string>(options));
  EXPECT_EQ(std::get<std::string>(options), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadWriteOptions,
    testing::Values(std::pair{R"({"append":"yes"})", "写入选项 append 必须是 true 或 false"},
                    std::pair{R"({"createNew":1})", "写入选项 createNew 必须是 true 或 false"},
                    std::pair{R"({"mode":-1})", "写入选项 mode 必须是权限数字"},
                    std::pair{R"({"mode":99999})", "写入选项 mode 必须是权限数字"},
                    std::pair{R"({"baseDir":"AppData"})", "不支持写入选项 baseDir"}));

}  // namespace
