// The compiled-in migration texts must match what every database file
// recorded: one changed blank would make every existing file refuse to load.
#include <gtest/gtest.h>

#include "shell/plugins/sql/sha384.hpp"
#include "src/migrations.hpp"

namespace {

// Lists one migration's version, description, text length in bytes and SHA-384 written in
// lower-case hex.
struct Expected {
  std::int64_t version;
  const char* description;
  std::size_t size;
  const char* sha384;
};

class MigrationText : public testing::TestWithParam<Expected> {};

TEST_P(MigrationText, KeepsItsExactBytes) {
  const Expected& e = GetParam();
  const auto list = app_migrations();
  ASSERT_EQ(list.size(), 5u);
  // The version is used as a 1-based index into the list.
  const shell::Migration& m = list.at(static_cast<std::size_t>(e.version - 1));
  EXPECT_EQ(m.version, e.version);
  EXPECT_EQ(m.description, e.description);
  EXPECT_EQ(m.kind, shell::MigrationKind::up);
  EXPECT_EQ(m.sql.size(), e.size);
  // to_hex writes lower-case digits, matching the literals.
  EXPECT_EQ(shell::sql::to_hex(shell::sql::sha384(m.sql)), e.sha384);
  // These checks fix the text's layout: it starts with a newline and ends with a newline plus
  // twelve spaces. Since no line may end with a blank before its newline, those last twelve spaces
  // are the only trailing blanks allowed.
  EXPECT_EQ(m.sql.front(), '\n');
  EXPECT_TRUE(m.sql.ends_with("\n            "));
  EXPECT_EQ(m.sql.find('\r'), std::string::npos);
  EXPECT_EQ(m.sql.find('\t'), std::string::npos);
  EXPECT_EQ(m.sql.find(" \n"), std::string::npos) << "trailing blank";
}

// The name generator labels each case as version1 to version5.
INSTANTIATE_TEST_SUITE_P(
    AllFive, MigrationText,
    testing::Values(
        Expected{
            1, "create_initial_tables", 2290,
            "d902b6340a12b7ee179bece252fe27f9513515ec96c671e85adb0b0842cbfecd0919acac18709bdbb0064b89c02a3614"},
        Expected{
            2, "add_sample_patients", 1057,
            "776550fec646ddeb14a1d107e76ef6466bbc64b685459658d8908d2066ec463b65fb4fb8fc406dd4e24432c9472fff7f"},
        Expected{
            3, "add_sample_checklists", 4934,
            "8ddf5c126e867b9559b45f9266dcce9fc7ea27e7357782a609966b1d0ec819e004c38b3965e9d1ce8d479914abb93038"},
        Expected{
            4, "update_examiner_brannoc_to_zhangsan", 174,
            "a4342be032c493c2e5be1ba9859d4d31235665dc658329f82435139db8ba3e7b06a205b145ef114c36e59b1fe4c28328"},
        Expected{
            5, "update_examiner_zhangsan_to_linyue", 174,
            "d1171a130fecdd2497f7715ca70114ab3ebbdb47ffc0f0693fe60133f69a0327a7b4976575118ebdc9674e5b5229b355"}),
    [](const auto& info) { return "version" + std::to_string(info.param.version); });

}  // namespace
