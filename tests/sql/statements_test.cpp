// Select and execute as the page sees them: how parameters are bound, how
// stored values come back, the execute answer and the engine's refusals.
#include "support.hpp"

namespace sqltest {
namespace {

// Each test gets its own config home and an application plug-in, and SetUp loads kUrl so the
// application's migrations have created the patients, examiners and checklists tables the tests
// query. home is declared before sql, so members are built in that order and XDG_CONFIG_HOME is
// already set when the plug-in is built and set up.
class Statements : public testing::Test {
 protected:
  // An ASSERT inside SetUp ends the test there if loading fails, so no test body runs against an
  // unloaded url.
  void SetUp() override { ASSERT_TRUE(load(sql).ok); }

  // Records a failure with the query and body when the answer is not ok or not JSON, but still
  // returns the body so that the caller's comparison shows what actually came back.
  std::string selected(const std::string& query, nlohmann::json values = nlohmann::json::array()) {
    const shell::Response answer = select(sql, query, std::move(values));
    EXPECT_TRUE(answer.ok) << query << ": " << answer.body;
    EXPECT_EQ(answer.content_type, "application/json");
    return answer.body;
  }

  TempConfigHome home;
  shell::Plugin sql = app_sql_plugin();
};

// name is the case suffix, and value is the single JSON value bound to the placeholder.
struct BindCase {
  const char* name;
  nlohmann::json value;
  const char* answer;  // of SELECT typeof(?) AS t, ? AS v
};

class Binding : public Statements, public testing::WithParamInterface<BindCase> {};

// The numbered placeholder ?1 is used twice, so one bound value yields both its stored type and
// the value as it comes back.
TEST_P(Binding, BindsByTheKindOfTheSentValue) {
  const nlohmann::json& value = GetParam().value;
  EXPECT_EQ(selected("SELECT typeof(?1) AS t, ?1 AS v", nlohmann::json::array({value})),
            GetParam().answer);
}

// Every JSON number, integral or not, is bound as a real, yet 5 still prints as 5; null binds null
// and text binds text. Booleans, lists and objects are bound as their JSON text, so true arrives
// as the text "true".
INSTANTIATE_TEST_SUITE_P(
    Table, Binding,
    testing::Values(BindCase{"text", "3-1", R"([{"t":"text","v":"3-1"}])"},
                    BindCase{"empty_text", "", R"([{"t":"text","v":""}])"},
                    BindCase{"integer_as_real", 5, R"([{"t":"real","v":5}])"},
                    BindCase{"negative_as_real", -7, R"([{"t":"real","v":-7}])"},
                    BindCase{"fraction", 2.5, R"([{"t":"real","v":2.5}])"},
                    BindCase{"null", nullptr, R"([{"t":"null","v":null}])"},
                    BindCase{"true_as_json_text", true, R"([{"t":"text","v":"true"}])"},
                    BindCase{"false_as_json_text", false, R"([{"t":"text","v":"false"}])"},
                    BindCase{"list_as_json_text", nlohmann::json::array({1, "a"}),
                             R"([{"t":"text","v":"[1,\"a\"]"}])"},
                    BindCase{"object_as_json_text", nlohmann::json{{"k", 1}},
                             R"([{"t":"text","v":"{\"k\":1}"}])"}),
    [](const auto& info) { return std::string(info.param.name); });

// Because integers are bound as reals, this checks that a real 5 still matches the integer key and
// that 58 is stored in age as an integer, through the engine's column affinity.
TEST_F(Statements, IntegralRealsFindAndFillIntegerColumns) {
  EXPECT_EQ(selected("SELECT name FROM patients WHERE patient_id = ?", {5}),
            R"([{"name":"钱七"}])");
  const shell::Response insert = execute(
      sql,
      "INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active)\n"
      "     VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {"3-10", "郑一", 58, "ZY20260501009", "脑梗死", "中风险", "2026-05-01", 1});
  // The body is [rows changed, last inserted id]: one row was inserted and it got id 9, which the
  // next select reads back.
  EXPECT_EQ(insert.body, "[1,9]");
  EXPECT_EQ(selected("SELECT age, typeof(age) AS kind FROM patients WHERE patient_id = 9"),
            R"([{"age":58,"kind":"integer"}])");
}

// Values come back by their stored type, not the declared one. In the TEXT column, affinity stores
// 42, 1.25 and the largest 64-bit integer as text, so they return as JSON strings, while the
// untyped column keeps them numeric. Blobs return as lists of byte values in both columns.
TEST_F(Statements, DecodesByTheStoredValueNotTheDeclaredType) {
  execute(sql, "CREATE TABLE mixed (v TEXT)");
  execute(
      sql,
      "INSERT INTO mixed VALUES (NULL), (42), (1.25), ('字'), (x'00ff10'), (9223372036854775807)");
  EXPECT_EQ(
      selected("SELECT v FROM mixed ORDER BY rowid"),
      R"([{"v":null},{"v":"42"},{"v":"1.25"},{"v":"字"},{"v":[0,255,16]},{"v":"9223372036854775807"}])");
  execute(sql, "CREATE TABLE loose (v)");
  execute(
      sql,
      "INSERT INTO loose VALUES (NULL), (42), (1.25), ('字'), (x'00ff10'), (9223372036854775807)");
  EXPECT_EQ(
      selected("SELECT v FROM loose ORDER BY rowid"),
      R"([{"v":null},{"v":42},{"v":1.25},{"v":"字"},{"v":[0,255,16]},{"v":9223372036854775807}])");
}

// 1e999 overflows to infinity and text that is not valid UTF-8 cannot be put into JSON, so both
// come back as null; the valid text in the last column passes through whole.
TEST_F(Statements, NonFiniteRealsAndInvalidTextBecomeNull) {
  EXPECT_EQ(selected("SELECT 1e999 AS up, -1e999 AS down, CAST(x'c328' AS TEXT) AS broken, "
                     "CAST(x'f09f9982' AS TEXT) AS fine"),
            R"([{"up":null,"down":null,"broken":null,"fine":"🙂"}])");
}

// A repeated column name keeps the position of its first use but the value of its last: z comes
// first in the object yet holds 3. An unnamed expression uses its source text as key, and a quoted
// name arrives unquoted with each doubled quote reduced to one.
TEST_F(Statements, MembersFollowColumnOrderAndADuplicateNameKeepsItsFirstPlace) {
  EXPECT_EQ(selected("SELECT 1 AS z, 2 AS a, 3 AS z, 4 AS m"), R"([{"z":3,"a":2,"m":4}])");
  EXPECT_EQ(selected("SELECT 1+1, 'x' AS \"quoted \"\"name\"\"\""),
            R"([{"1+1":2,"quoted \"name\"":"x"}])");
}

// The rows are parsed as ordered_json so that dump() keeps member order: the sixteen columns of
// c.* come first, then the three joined fields, giving 19 members in each of the 24 rows.
TEST_F(Statements, CheckRecordListCarriesTheJoinedFieldsAfterTheSixteenColumns) {
  const auto rows = nlohmann::ordered_json::parse(
      selected("SELECT c.*, p.name as patient_name, p.bed_no as patient_bed_no, p.admission_no\n"
               "     FROM checklists c\n"
               "     JOIN patients p ON c.patient_id = p.patient_id\n"
               "     ORDER BY c.check_date DESC, c.check_id DESC"));
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0].size(), 19u);
  EXPECT_EQ(
      rows[0].dump(),
      R"({"check_id":24,"patient_id":8,"check_date":"2026-04-27","examiner":"陈墨",)"
      R"("water_intake":"达标","bowel_status":"通畅","ankle_exercise":"正确","stockings_wear":"正确",)"
      R"("pneumatic_therapy":"及时","health_education":"丰富","anticoagulant":"已开具",)"
      R"("knowledge_lack":"掌握","other_reason":"","remark":"","created_at":"2026-04-27T09:35:00",)"
      R"("updated_at":"2026-04-27T09:35:00","patient_name":"吴十","patient_bed_no":"3-8",)"
      R"("admission_no":"ZY20260420008"})");
}

// Each answer is [changes, last inserted id]. The id stays 6 after the one insert because nothing
// later inserts. CREATE TABLE, a SELECT and a DELETE that matches nothing each report 0 rather
// than the 8 of the update before them.
TEST_F(Statements, ExecuteAnswersRowsChangedAndTheLastInsertedIdOfItsConnection) {
  EXPECT_EQ(execute(sql, "INSERT INTO examiners (name, is_active) VALUES (?, 1)", {"刘洋"}).body,
            "[1,6]");
  EXPECT_EQ(
      execute(sql, "UPDATE checklists SET remark = 'x' WHERE check_date = ?", {"2026-04-26"}).body,
      "[8,6]");
  // A statement that changes no rows must not repeat the count of the one before.
  EXPECT_EQ(execute(sql, "CREATE TABLE probe (x)").body, "[0,6]");
  EXPECT_EQ(
      execute(sql, "UPDATE checklists SET remark = 'y' WHERE check_date = ?", {"2026-04-26"}).body,
      "[8,6]");
  // execute also accepts a query that returns rows; it answers no rows changed and does not return
  // the rows.
  EXPECT_EQ(execute(sql, "SELECT count(*) FROM checklists").body, "[0,6]");
  EXPECT_EQ(execute(sql, "DELETE FROM checklists WHERE check_id = ?", {999}).body, "[0,6]");
}

// The query and values are run through both execute and select, and text is the exact plain-text
// body each must answer.
struct RefusalCase {
  const char* name;
  const char* query;
  nlohmann::json values;
  const char* text;
};

class Refusal : public Statements, public testing::WithParamInterface<RefusalCase> {};

// The same statement must be refused identically by execute and select, as the engine's extended
// code and message in one line of text.
TEST_P(Refusal, CarriesTheExtendedCodeAndTheEngineMessage) {
  const shell::Response answer = execute(sql, GetParam().query, GetParam().values);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.content_type, "text/plain");
  EXPECT_EQ(answer.body, GetParam().text);
  const shell::Response as_select = select(sql, GetParam().query, GetParam().values);
  EXPECT_EQ(as_select.body, GetParam().text);
}

// The cases cover unique, not-null and foreign-key constraints, a syntax error and more values
// than placeholders. delete_named_patient fails only because some row refers to patient 1, which
// also shows that foreign keys are enforced on the bridge's connections.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusal,
    testing::Values(
        RefusalCase{
            "examiner_name_exists",
            "INSERT INTO examiners (name, is_active) VALUES (?, 1)",
            {"陈墨"},
            "error returned from database: (code: 2067) UNIQUE constraint failed: examiners.name"},
        RefusalCase{
            "admission_no_exists",
            "INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date) "
            "VALUES ('9', 'x', 1, 'ZY20260401001', 'd', '高风险', '2026-05-01')",
            nlohmann::json::array(),
            "error returned from database: (code: 2067) UNIQUE constraint failed: patients.admission_no"},
        RefusalCase{
            "missing_not_null",
            "INSERT INTO examiners (name) VALUES (?)",
            {nullptr},
            "error returned from database: (code: 1299) NOT NULL constraint failed: examiners.name"},
        RefusalCase{"delete_named_patient",
                    "DELETE FROM patients WHERE patient_id = ?",
                    {1},
                    "error returned from database: (code: 787) FOREIGN KEY constraint failed"},
        RefusalCase{
            "check_for_missing_patient",
            "INSERT INTO checklists (patient_id, check_date, examiner, created_at, updated_at) "
            "VALUES (?, '2026-05-01', 'x', 't', 't')",
            {99},
            "error returned from database: (code: 787) FOREIGN KEY constraint failed"},
        RefusalCase{"syntax", "SELEC 1", nlohmann::json::array(),
                    "error returned from database: (code: 1) near \"SELEC\": syntax error"},
        RefusalCase{"more_values_than_placeholders",
                    "SELECT ?",
                    {1, 2},
                    "error returned from database: (code: 25) column index out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plug-in that was never loaded, and a loaded one asked about another url, both answer "not
// loaded" and name the url, so loading is kept per plug-in and per url.
TEST_F(Statements, CommandsOnAnUnloadedUrlAreRefused) {
  const shell::Plugin fresh = app_sql_plugin();
  EXPECT_EQ(select(fresh, "SELECT 1").body, "database sqlite:quel_brin.db not loaded");
  EXPECT_EQ(execute(fresh, "SELECT 1").body, "database sqlite:quel_brin.db not loaded");
  EXPECT_EQ(select(sql, "SELECT 1", nlohmann::json::array(), "sqlite:other.db").body,
            "database sqlite:other.db not loaded");
}

// close forgets the url, so both a select and a second close answer "not loaded". on_exit also
// forgets it, so the last select answers the same.
TEST_F(Statements, CloseForgetsThePoolUntilTheNextLoad) {
  const shell::Response closed = call(sql, "close", {{"db", kUrl}});
  EXPECT_TRUE(closed.ok);
  EXPECT_EQ(select(sql, "SELECT 1").body, "database sqlite:quel_brin.db not loaded");
  EXPECT_EQ(call(sql, "close", {{"db", kUrl}}).body, "database sqlite:quel_brin.db not loaded");
  ASSERT_TRUE(load(sql).ok);
  // The 24 checklists are still there after close and a new load, so close drops the connections
  // but leaves the file.
  EXPECT_EQ(select(sql, "SELECT count(*) AS n FROM checklists").body, R"([{"n":24}])");
  sql.on_exit();
  EXPECT_EQ(select(sql, "SELECT 1").body, "database sqlite:quel_brin.db not loaded");
}

}  // namespace
}  // namespace sqltest
