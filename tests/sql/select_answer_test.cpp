// The select answer's exact bytes. The page parses whatever arrives, so a
// writer that grows its text wrongly, leaves stale bytes behind or escapes
// differently would show only here, not in the parsed values.
#include <string>

#include "support.hpp"

namespace sqltest {
namespace {

class SelectAnswer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load(sql).ok);
    ASSERT_TRUE(execute(sql, "CREATE TABLE awkward (k TEXT, v)").ok);
  }

  std::string answer(const std::string& query, nlohmann::json values = nlohmann::json::array()) {
    const shell::Response response = select(sql, query, std::move(values));
    EXPECT_TRUE(response.ok) << response.body;
    return response.body;
  }

  TempConfigHome home;
  shell::Plugin sql = app_sql_plugin();
};

TEST_F(SelectAnswer, AwkwardValuesKeepTheirBytes) {
  ASSERT_TRUE(
      execute(sql,
              "INSERT INTO awkward VALUES"
              " ('quotes', '林越说：\"好\" \\ 完'),"
              " ('lines', '复查' || char(10) || '明日' || char(13) || char(9) || '。'),"
              " ('controls', char(1) || char(8) || char(12) || char(31) || char(127) || '/'),"
              " ('nul', CAST(x'610062' AS TEXT)),"
              " ('emoji', '🙂é€'),"
              " ('empty', ''),"
              " ('null', NULL),"
              " ('integers', 0), ('integers', -1),"
              " ('integers', 9223372036854775807), ('integers', -9223372036854775807 - 1),"
              " ('reals', 0.1), ('reals', -2.5), ('reals', 5.0), ('reals', -0.0),"
              " ('reals', 1e21), ('reals', 1.5e-7), ('reals', 1e999),"
              " ('blobs', x''), ('blobs', x'00ff7f0a'),"
              " ('broken', CAST(x'e4b8ff' AS TEXT))")
          .ok);
  EXPECT_EQ(
      answer("SELECT k, v FROM awkward ORDER BY rowid"),
      R"([{"k":"quotes","v":"林越说：\"好\" \\ 完"},)"
      R"({"k":"lines","v":"复查\n明日\r\t。"},)"
      "{\"k\":\"controls\",\"v\":\"\\u0001\\b\\f\\u001f\x7f/\"},"
      R"({"k":"nul","v":"a\u0000b"},)"
      R"({"k":"emoji","v":"🙂é€"},)"
      R"({"k":"empty","v":""},)"
      R"({"k":"null","v":null},)"
      R"({"k":"integers","v":0},{"k":"integers","v":-1},)"
      R"({"k":"integers","v":9223372036854775807},{"k":"integers","v":-9223372036854775808},)"
      R"({"k":"reals","v":0.1},{"k":"reals","v":-2.5},{"k":"reals","v":5},{"k":"reals","v":-0},)"
      R"({"k":"reals","v":1e+21},{"k":"reals","v":1.5e-07},{"k":"reals","v":null},)"
      R"({"k":"blobs","v":[]},{"k":"blobs","v":[0,255,127,10]},)"
      R"({"k":"broken","v":null}])");
}

TEST_F(SelectAnswer, MemberNamesAreEscapedAndStrayBytesReplaced) {
  EXPECT_EQ(answer("SELECT 1 AS \"名\"\"字\", 2 AS \"a\\b\", 3 AS \"\xff\""),
            "[{\"名\\\"字\":1,\"a\\\\b\":2,\"\xef\xbf\xbd\":3}]");
}

TEST_F(SelectAnswer, NoRowsAndNoStatementAnswerAnEmptyList) {
  EXPECT_EQ(answer("SELECT k, v FROM awkward"), "[]");
  EXPECT_EQ(answer("-- nothing"), "[]");
}

// Row i holds i repetitions of a piece that needs escapes. The answers of one
// statement come shorter, then longer than the one before, and a long one
// after a short one: room sized from an earlier answer must neither cut nor
// leak anything.
std::string expected_rows(int rows) {
  std::string out = "[";
  for (int i = 1; i <= rows; ++i) {
    if (i > 1) out += ',';
    out += "{\"i\":" + std::to_string(i) + ",\"t\":\"";
    for (int r = 0; r < i; ++r) out += "字\\\"\\n";
    out += "\"}";
  }
  return out + "]";
}

TEST_F(SelectAnswer, LongAnswersOfOneStatementStayExactWhateverTheirLengthBefore) {
  const char* query =
      "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ?1 > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
      " SELECT i, replace(printf('%.*c', i, 'x'), 'x', '字\"' || char(10)) AS t FROM n";
  for (const int rows : {400, 3, 400, 600, 600, 0}) {
    const std::string expected = rows ? expected_rows(rows) : "[]";
    const std::string got = answer(query, {rows});
    ASSERT_EQ(got.size(), expected.size()) << rows << " rows";
    EXPECT_EQ(got, expected) << rows << " rows";
  }
}

}  // namespace
}  // namespace sqltest
