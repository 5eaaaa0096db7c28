// Calls whose arguments are malformed are refused with a text that names the
// member, before anything reaches the database.
#include "support.hpp"

namespace sqltest {
namespace {

// One row of the refusal table: name becomes the case's test suffix through the name generator at
// the end of the instantiation, command is the plug-in command key, args is the JSON handed over
// as the request's arguments, and text is the exact body expected back.
struct BadCall {
  const char* name;
  const char* command;
  nlohmann::json args;
  const char* text;
};

// Keeping TempConfigHome as a fixture member points XDG_CONFIG_HOME at a fresh directory before
// each case builds its plug-in, and removes that directory when the case ends.
class BadArguments : public testing::TestWithParam<BadCall> {
 protected:
  TempConfigHome home;
};

TEST_P(BadArguments, AreRefusedWithAClearText) {
  const shell::Plugin sql = app_sql_plugin();
  // The database is loaded first, so the refusal cannot be the "not loaded" answer and must come
  // from the argument check.
  ASSERT_TRUE(load(sql).ok);
  const shell::Response answer = call(sql, GetParam().command, GetParam().args);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.content_type, "text/plain");
  EXPECT_EQ(answer.body, GetParam().text);
}

// An empty JSON list is shared by rows that need a well-formed values member, so that only the
// member under test is wrong.
const nlohmann::json kNoValues = nlohmann::json::array();

// The cases cover a missing member, a member of the wrong kind and arguments that are not an
// object; the execute_db_null and execute_values_null rows show that an explicit null counts as
// the wrong kind, not as missing.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(BadCall{"load_without_db", "load", nlohmann::json::object(), "缺少参数 db"},
                    BadCall{"load_db_number", "load", {{"db", 1}}, "参数 db 必须是文本"},
                    BadCall{"args_not_object", "load",
                            nlohmann::json::array({"sqlite:quel_brin.db"}),
                            "参数格式错误：应为 JSON 对象"},
                    BadCall{"select_without_db",
                            "select",
                            {{"query", "SELECT 1"}, {"values", kNoValues}},
                            "缺少参数 db"},
                    BadCall{"select_query_number",
                            "select",
                            {{"db", kUrl}, {"query", 1}, {"values", kNoValues}},
                            "参数 query 必须是文本"},
                    BadCall{"select_without_query",
                            "select",
                            {{"db", kUrl}, {"values", kNoValues}},
                            "缺少参数 query"},
                    BadCall{"select_values_object",
                            "select",
                            {{"db", kUrl}, {"query", "SELECT ?"}, {"values", {{"a", 1}}}},
                            "参数 values 必须是列表"},
                    BadCall{"select_values_text",
                            "select",
                            {{"db", kUrl}, {"query", "SELECT ?"}, {"values", "5"}},
                            "参数 values 必须是列表"},
                    BadCall{"select_without_values",
                            "select",
                            {{"db", kUrl}, {"query", "SELECT 1"}},
                            "缺少参数 values"},
                    BadCall{"execute_db_null",
                            "execute",
                            {{"db", nullptr}, {"query", "SELECT 1"}, {"values", kNoValues}},
                            "参数 db 必须是文本"},
                    BadCall{"execute_values_null",
                            "execute",
                            {{"db", kUrl}, {"query", "SELECT 1"}, {"values", nullptr}},
                            "参数 values 必须是列表"},
                    BadCall{"close_without_db", "close", nlohmann::json::object(), "缺少参数 db"}),
    [](const auto& info) { return std::string(info.param.name); });

// The command is called directly because call() always fills args; here the request carries raw
// bytes instead. Even though those bytes spell an empty JSON object, the answer is the same
// refusal as for a JSON list, so a byte payload is not taken as arguments.
TEST(SqlPlugin, RefusesABytePayload) {
  TempConfigHome home;
  const shell::Plugin sql = app_sql_plugin();
  shell::Request request;
  request.command = "plugin:sql|load";
  request.plugin = "sql";
  request.name = "load";
  request.has_bytes = true;
  request.bytes = {'{', '}'};
  EXPECT_EQ(sql.commands.at("load")(request).body, "参数格式错误：应为 JSON 对象");
}

}  // namespace
}  // namespace sqltest
