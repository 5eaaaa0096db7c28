// A failure keeps the engine's extended result code beside its text, also
// where the text wraps the engine's (a failed migration), so that code can
// tell a UNIQUE failure from the others without reading the text. The
// bridge's own refusals carry none.
#include <fstream>
#include <functional>
#include <optional>

#include "shell/plugins/sql/bridge.hpp"
#include "shell/plugins/sql/sql_error.hpp"
#include "support.hpp"

namespace sqltest {
namespace {

using shell::sql::SqlBridge;

// kPlain has no migrations. kBroken gets the failing migration the test passes to the bridge.
constexpr const char* kPlain = "sqlite:plain.db";
constexpr const char* kBroken = "sqlite:broken.db";
// An empty array of bound values for statements without parameters.
const nlohmann::json kNone = nlohmann::json::array();

// One failure to provoke. act drives the bridge, text_start is the required prefix of what(), and
// code is the expected extended result code, or nullopt for the bridge's own refusals.
struct CodeCase {
  const char* name;
  std::function<void(SqlBridge&, const TempConfigHome&)> act;
  const char* text_start;
  std::optional<int> code;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class ErrorCode : public testing::TestWithParam<CodeCase> {
 protected:
  // A fresh TempConfigHome for each case; the file case writes into its data_dir().
  TempConfigHome home;
};

TEST_P(ErrorCode, IsKeptBesideTheText) {
  // The second insert breaks the UNIQUE column, so loading kBroken fails inside migration 1 with
  // 2067, the engine's extended code for a UNIQUE failure.
  const shell::Migration twice{1, "twice",
                               "CREATE TABLE t (a UNIQUE); INSERT INTO t VALUES (1), (1);"};
  SqlBridge bridge({{kBroken, {twice}}}, {});
  bridge.set_identifier(kIdentifier);
  try {
    GetParam().act(bridge, home);
    // Reached only if act returned without throwing; an exception that is not a SqlError escapes
    // the catch and fails the test.
    FAIL() << "no failure";
  } catch (const shell::sql::SqlError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(GetParam().text_start)) << error.what();
    EXPECT_EQ(error.extended_code(), GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorCode,
    testing::Values(
        CodeCase{"unique_constraint",
                 [](SqlBridge& b, const TempConfigHome&) {
                   b.load(kPlain);
                   b.execute(kPlain, "CREATE TABLE t (a UNIQUE)", kNone);
                   b.execute(kPlain, "INSERT INTO t VALUES (1)", kNone);
                   // The repeated value makes this insert, not the previous one, throw.
                   b.execute(kPlain, "INSERT INTO t VALUES (1)", kNone);
                 },
                 "error returned from database: (code: 2067) UNIQUE constraint failed: t.a", 2067},
        CodeCase{"syntax_error",
                 [](SqlBridge& b, const TempConfigHome&) {
                   b.load(kPlain);
                   // Only the prefix up to the code is compared, since the engine's syntax message
                   // after it is not pinned.
                   b.select(kPlain, "SELEC 1", kNone);
                 },
                 "error returned from database: (code: 1) ", 1},
        CodeCase{"failed_migration", [](SqlBridge& b, const TempConfigHome&) { b.load(kBroken); },
                 "while executing migration 1: error returned from database: (code: 2067) ", 2067},
        CodeCase{"file_that_is_no_database",
                 [](SqlBridge& b, const TempConfigHome& home) {
                   // Fills the database file with 4096 bytes of 'x', so the engine fails on a file
                   // without a valid header and reports code 26.
                   std::filesystem::create_directories(home.data_dir());
                   std::ofstream(home.data_dir() / "plain.db", std::ios::binary)
                       << std::string(4096, 'x');
                   b.load(kPlain);
                 },
                 "error returned from database: (code: 26) file is not a database", 26},
        CodeCase{"not_loaded",
                 [](SqlBridge& b, const TempConfigHome&) { b.select(kPlain, "SELECT 1", kNone); },
                 "database sqlite:plain.db not loaded", std::nullopt},
        CodeCase{"invalid_url",
                 [](SqlBridge& b, const TempConfigHome&) { b.load("mysql:plain.db"); },
                 "invalid connection url: mysql:plain.db", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sqltest
