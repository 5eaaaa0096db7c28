// A ward's database at a given size: the application's migrated file (through
// the SQL bridge with the application's migration list), then a 50-bed ward
// with one check per bed and day, going back as many days as the size needs.
// Writes DIR/quel_brin.db and DIR/list.json (the bridge's answer to the page's
// check-record list) and prints what the pages must show, as one JSON line.
//
// Usage: ward_db RECORDS DIR
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/app_bridge.hpp"
#include "bench/list_query.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

namespace {

// Each full day adds one check per bed, that is kBeds records.
constexpr int kBeds = 50;
constexpr std::time_t kDay = 24 * 60 * 60;

// One checklist column with its normal answer and defect answers; the same table drives the
// generated answers and the SQL defect count in expectations.
struct Item {
  const char* column;
  const char* normal;
  const char* defects[2];  // the second may be null
};

// In the order of the eight answer columns, bound as parameters 4 to 11.
constexpr Item kItems[] = {
    {"water_intake", "达标", {"不足", nullptr}},
    {"bowel_status", "通畅", {"不通畅", nullptr}},
    {"ankle_exercise", "正确", {"不到位", nullptr}},
    {"stockings_wear", "正确", {"穿戴不当", "未使用"}},
    {"pneumatic_therapy", "及时", {"不及时", "未开具医嘱"}},
    {"health_education", "丰富", {"单一", nullptr}},
    {"anticoagulant", "已开具", {"未开具", nullptr}},
    {"knowledge_lack", "掌握", {"缺乏", nullptr}},
};
constexpr const char* kExaminers[] = {"林越", "周晓禾", "陈墨", "赵青", "孙蕾"};
constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
constexpr const char* kGiven[] = {"伟", "芳", "娜", "敏", "静", "磊",
                                  "强", "洋", "艳", "军", "杰", "霞"};
constexpr const char* kDiagnoses[] = {"脑梗死",         "高血压性脑出血", "颅脑损伤术后",
                                      "脑肿瘤切除术后", "蛛网膜下腔出血", "帕金森病合并感染"};
constexpr const char* kReasons[] = {"便秘", "患者不配合", "家属拒绝\"气压\"治疗", "夜间未饮水"};

void check(int rc, sqlite3* db, const std::string& what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
  }
}

// Owns one prepared statement, finalized in the destructor; binds chain and run resets it, so one
// statement serves every row.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db, sql);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_TRANSIENT makes SQLite copy the text, so temporary strings may die after the call.
  Statement& text(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Statement& number(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // Runs once and answers the first column of the first row (0 for none).
  sqlite3_int64 run() {
    const int rc = sqlite3_step(stmt_);
    check(rc, db_, "step");
    // Only the first row is read; for INSERT ... RETURNING it is the new patient_id. Reset and
    // clear_bindings leave every parameter NULL until bound again.
    const sqlite3_int64 first = rc == SQLITE_ROW ? sqlite3_column_int64(stmt_, 0) : 0;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return first;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// YYYY-MM-DD in local time, which orders as text just as by date, as the range queries in
// expectations need.
std::string local_date(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// UTC time `minute` minutes after `when`, with a fixed .000Z fraction; check dates use local days
// while these stamps use UTC.
std::string utc_stamp(std::time_t when, int minute) {
  when += minute * 60;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
  return text;
}

shell::Plugin loaded_bridge(const std::filesystem::path& config_home) {
  setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
  return loaded_app_bridge();
}

// A fresh bridge answers one select and is shut down before the ok check, so it closes on failure
// too.
std::string list_answer(const std::filesystem::path& config_home) {
  shell::Plugin sql = loaded_bridge(config_home);
  shell::Request request;
  request.name = "select";
  request.args = {{"db", kUrl}, {"query", kListQuery}, {"values", nlohmann::json::array()}};
  shell::Response answer = sql.commands.at("select")(request);
  sql.on_exit();
  if (!answer.ok) throw std::runtime_error(answer.body);
  return std::move(answer.body);
}

// A ward of kBeds beds, each holding one patient after another (stays of 5 to
// 14 days); every occupied bed is checked once a day. The sample patients are
// discharged, so the ward holds exactly the generated in-ward patients.
void fill(sqlite3* db, int records, std::time_t now) {
  // The count includes rows already in the migrated file; days rounds up. Example: 1234 wanted
  // gives 25 days, the oldest with 1234 − 24 × 50 = 34 checks.
  const sqlite3_int64 existing = Statement(db, "SELECT count(*) FROM checklists").run();
  const int wanted = records - static_cast<int>(existing);
  if (wanted <= 0) return;
  const int days = (wanted + kBeds - 1) / kBeds;
  // A fixed seed gives the same sequence of choices on each run; dates still follow `now`.
  std::mt19937 random(20261216);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

  // Every patient already present, sample ones included, is made inactive inside the same
  // transaction.
  check(sqlite3_exec(db, "BEGIN; UPDATE patients SET is_active = 0;", nullptr, nullptr, nullptr),
        db, "begin");
  // New patients start inactive; only each bed's last occupant is activated at the end.
  Statement patient(
      db,
      "INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, "
      "is_active) VALUES (?, ?, ?, ?, ?, ?, ?, 0) RETURNING patient_id");
  Statement discharge(db, "UPDATE patients SET is_active = 0 WHERE patient_id = ?");
  Statement activate(db, "UPDATE patients SET is_active = 1 WHERE patient_id = ?");
  Statement checklist(
      db,
      "INSERT INTO checklists (patient_id, check_date, examiner, water_intake, bowel_status, "
      "ankle_exercise, stockings_wear, pneumatic_therapy, health_education, anticoagulant, "
      "knowledge_lack, other_reason, remark, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // patient 0 marks a bed not yet occupied; days_left counts the days of the stay still to run.
  struct Bed {
    sqlite3_int64 patient = 0;
    int days_left = 0;
  };
  Bed beds[kBeds];
  int admissions = 0;
  int left = wanted;
  for (int day = days - 1; day >= 0; --day) {
    const std::time_t when = now - day * kDay;
    const std::string date = local_date(when);
    // The oldest day takes what is left over, so that today is a full day.
    const int checks_today = day == days - 1 ? left - (days - 1) * kBeds : kBeds;
    for (int b = 0; b < kBeds; ++b) {
      Bed& bed = beds[b];
      // On the first day every bed is empty, so all kBeds get a patient. The admission counter
      // never restarts, so the twelfth admission ends in 00012 whatever the year.
      if (bed.days_left == 0) {
        if (bed.patient != 0) discharge.number(1, bed.patient).run();
        ++admissions;
        char admission[32];
        std::snprintf(admission, sizeof admission, "ZY%s%05d", date.substr(0, 4).c_str(),
                      admissions);
        // Bed numbers read row-seat: b = 23 gives "3-4". Ages run from 35 to 84.
        bed.patient = patient.text(1, std::to_string(b / 10 + 1) + "-" + std::to_string(b % 10 + 1))
                          .text(2, std::string(kSurnames[random() % 10]) + kGiven[random() % 12])
                          .number(3, 35 + random() % 50)
                          .text(4, admission)
                          .text(5, kDiagnoses[random() % 6])
                          .text(6, chance(60) ? "高风险" : "中风险")
                          .text(7, date)
                          .run();
        // A stay of 5 to 14 days, counted down on the admission day too.
        bed.days_left = 5 + static_cast<int>(random() % 10);
      }
      --bed.days_left;
      // Only on the oldest day can beds go unchecked; their stays still count down.
      if (b >= checks_today) continue;
      checklist.number(1, bed.patient).text(2, date).text(3, kExaminers[random() % 5]);
      for (int i = 0; i < 8; ++i) {
        const Item& item = kItems[i];
        const char* answer = item.normal;
        // About 12% of answers are defects; an item with two defect answers picks the second half
        // of the time.
        if (chance(12))
          answer = item.defects[1] != nullptr && chance(50) ? item.defects[1] : item.defects[0];
        checklist.text(4 + i, answer);
      }
      // About 8% of checks get a reason and 10% a two-line remark; the rest get empty strings, not
      // NULL.
      checklist.text(12, chance(8) ? kReasons[random() % 4] : "")
          .text(13, chance(10) ? "复查\n明日" : "")
          .text(14, utc_stamp(when, b))
          .text(15, utc_stamp(when, b))
          .run();
      --left;
    }
  }
  // Every bed holds a patient by now, so exactly kBeds patients end active.
  for (const Bed& bed : beds) activate.number(1, bed.patient).run();
  // Commits, then folds any write-ahead log into the file before it is read again and moved.
  check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr), db,
        "commit");
}

// What the pages must show on this file, counted by SQL alone.
nlohmann::json expectations(sqlite3* db, std::time_t now) {
  const std::string today = local_date(now);
  // Both windows include their ends through >= and <= on the date text; the month reaches 30 days
  // back, the year 365.
  const std::string month_start = local_date(now - 30 * kDay);
  const std::string year_start = local_date(now - 365 * kDay);
  // Per row: 1 if other_reason holds non-blank text, plus 1 for each item column holding a defect
  // answer, since IN yields 0 or 1. A row with a reason and two defective items counts 3.
  std::string defect_sum = "(CASE WHEN trim(coalesce(other_reason, '')) <> '' THEN 1 ELSE 0 END)";
  for (const Item& item : kItems) {
    defect_sum +=
        std::string(" + (") + item.column + " IN ('" + item.defects[0] + "'" +
        (item.defects[1] != nullptr ? std::string(", '") + item.defects[1] + "'" : std::string()) +
        "))";
  }
  // With no checks today sum gives NULL, which coalesce turns into 0.
  const std::string today_defects =
      "SELECT coalesce(sum(" + defect_sum + "), 0) FROM checklists WHERE check_date = ?";
  const char* in_period =
      "SELECT count(*) FROM checklists WHERE check_date >= ? AND check_date <= ?";
  return {
      {"today", today},
      {"inWard", Statement(db, "SELECT count(*) FROM patients WHERE is_active = 1").run()},
      {"todayChecks",
       Statement(db, "SELECT count(*) FROM checklists WHERE check_date = ?").text(1, today).run()},
      {"todayDefects", Statement(db, today_defects.c_str()).text(1, today).run()},
      {"monthChecks", Statement(db, in_period).text(1, month_start).text(2, today).run()},
      {"yearStart", year_start},
      {"yearChecks", Statement(db, in_period).text(1, year_start).text(2, today).run()},
      {"records", Statement(db, "SELECT count(*) FROM checklists").run()},
      {"patients", Statement(db, "SELECT count(*) FROM patients").run()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ward_db RECORDS DIR\n");
    return 2;
  }
  const int records = std::atoi(argv[1]);
  const std::filesystem::path dir = argv[2];
  const std::filesystem::path config_home = dir / "config";
  const std::filesystem::path file = config_home / "com.kelvo.quel-brin" / "quel_brin.db";
  try {
    // Removing the old config home makes the bridge create and migrate a new file.
    std::filesystem::remove_all(config_home);
    std::filesystem::create_directories(dir);
    // A throwaway bridge migrates the file and is shut down before the direct connection opens it.
    loaded_bridge(config_home).on_exit();
    const std::time_t now = std::time(nullptr);
    sqlite3* db = nullptr;
    // READWRITE without CREATE, so the file migrated above must exist.
    check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    nlohmann::json expected;
    try {
      fill(db, records, now);
      expected = expectations(db, now);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    sqlite3_close_v2(db);

    // Taken after the commit and close, through a new bridge, as the page would receive it.
    const std::string list = list_answer(config_home);
    std::ofstream(dir / "list.json", std::ios::binary) << list;
    std::filesystem::rename(file, dir / "quel_brin.db");
    std::filesystem::remove_all(config_home);
    expected["listBytes"] = list.size();
    std::printf("%s\n", expected.dump().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ward_db: %s\n", e.what());
    return 1;
  }
  return 0;
}
