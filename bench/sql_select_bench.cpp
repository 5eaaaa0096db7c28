// The check-record list through the SQL bridge up to the answer's JSON text,
// side by side with a plain step-and-read through the C API, a DOM-based
// writer (nlohmann ordered_json + dump) and the sqlite3 shell's -json output.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

extern char** environ;

namespace {

constexpr const char* kUrl = "sqlite:quel_brin.db";
constexpr const char* kListQuery =
    "SELECT c.*, p.name as patient_name, p.bed_no as patient_bed_no, p.admission_no\n"
    "     FROM checklists c\n"
    "     JOIN patients p ON c.patient_id = p.patient_id\n"
    "     ORDER BY c.check_date DESC, c.check_id DESC";
constexpr int kRepetitions = 7;

void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

class Db {
 public:
  explicit Db(const std::filesystem::path& file) {
    check(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), db_, "open");
  }
  ~Db() { sqlite3_close_v2(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_, sql); }

 private:
  sqlite3* db_ = nullptr;
};

// Adds check records to the migrated file until it holds `rows` of them.
void fill(const std::filesystem::path& file, int rows) {
  static const char* kAnswers[][3] = {
      {"达标", "不足", "不适用"}, {"通畅", "不通畅", "不适用"}, {"正确", "不到位", "正确"},
      {"正确", "穿戴不当", "未使用"}, {"及时", "不及时", "未开具医嘱"}, {"丰富", "单一", "丰富"},
      {"已开具", "未开具", "已开具"}, {"掌握", "缺乏", "掌握"}};
  static const char* kExaminers[] = {"林越", "周晓禾", "陈墨", "赵青", "孙蕾"};
  static const char* kReasons[] = {"", "", "", "便秘", "患者不配合", "家属拒绝\"气压\"治疗"};
  Db db(file);
  db.exec("BEGIN");
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db.get(),
                           "INSERT INTO checklists (patient_id, check_date, examiner, water_intake, "
                           "bowel_status, ankle_exercise, stockings_wear, pneumatic_therapy, health_education, "
                           "anticoagulant, knowledge_lack, other_reason, remark, created_at, updated_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr),
        db.get(), "prepare insert");
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM checklists", -1, &count, nullptr);
  sqlite3_step(count);
  const int existing = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  for (int i = existing; i < rows; ++i) {
    char date[32], stamp[64];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
    std::snprintf(stamp, sizeof stamp, "%sT%02d:%02d:00", date, 8 + i % 10, i % 60);
    sqlite3_bind_int(stmt, 1, 1 + i % 8);
    sqlite3_bind_text(stmt, 2, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, kExaminers[i % 5], -1, SQLITE_STATIC);
    for (int item = 0; item < 8; ++item) {
      sqlite3_bind_text(stmt, 4 + item, kAnswers[item][(i / (item + 1)) % 3], -1, SQLITE_STATIC);
    }
    sqlite3_bind_text(stmt, 12, kReasons[i % 6], -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 13, i % 7 ? "" : "复查\n明日", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 14, stamp, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 15, stamp, -1, SQLITE_TRANSIENT);
    check(sqlite3_step(stmt), db.get(), "insert");
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  db.exec("COMMIT");
  db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The floor: prepare, step and read every value as the engine hands it out.
std::size_t plain_step_and_read(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, kListQuery, -1, &stmt, nullptr), db, "prepare");
  std::size_t touched = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: touched += static_cast<std::size_t>(sqlite3_column_int64(stmt, c)); break;
        case SQLITE_FLOAT: touched += static_cast<std::size_t>(sqlite3_column_double(stmt, c)); break;
        case SQLITE_TEXT: {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          const int bytes = sqlite3_column_bytes(stmt, c);
          touched += static_cast<std::size_t>(bytes) + (bytes ? text[0] : 0);
          break;
        }
        case SQLITE_BLOB: touched += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)); break;
        default: break;
      }
    }
  }
  sqlite3_finalize(stmt);
  return touched;
}

// The alternative writer: a JSON DOM per row, dumped at the end.
std::size_t dom_writer(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, kListQuery, -1, &stmt, nullptr), db, "prepare");
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (int c = 0; c < columns; ++c) {
      auto& value = row[sqlite3_column_name(stmt, c)];
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: value = sqlite3_column_int64(stmt, c); break;
        case SQLITE_FLOAT: value = sqlite3_column_double(stmt, c); break;
        case SQLITE_TEXT:
          value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
          break;
        default: value = nullptr;
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rows.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).size();
}

std::size_t bridge_select(const shell::Plugin& sql) {
  shell::Request request;
  request.command = "plugin:sql|select";
  request.plugin = "sql";
  request.name = "select";
  request.args = {{"db", kUrl}, {"query", kListQuery}, {"values", nlohmann::json::array()}};
  const shell::Response answer = sql.commands.at("select")(request);
  if (!answer.ok) throw std::runtime_error(answer.body);
  return answer.body.size();
}

// `sqlite3 -json FILE QUERY > /dev/null`, process start included.
std::size_t sqlite_shell_json(const std::filesystem::path& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = "sqlite3", flag = "-json", path = file.string(), query = kListQuery;
  char* argv[] = {program.data(), flag.data(), path.data(), query.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start sqlite3 (Debian package sqlite3)");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("sqlite3 -json failed");
  return 1;
}

double median_ms(const std::function<std::size_t()>& run, std::vector<double>& samples) {
  const auto start = std::chrono::steady_clock::now();
  volatile std::size_t sink = run();
  (void)sink;
  samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

}  // namespace

int main() {
  std::string root_pattern = (std::filesystem::temp_directory_path() / "sql-bench-XXXXXX").string();
  if (mkdtemp(root_pattern.data()) == nullptr) return 1;
  const std::filesystem::path root = root_pattern;
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  const std::filesystem::path file = root / "com.kelvo.quel-brin" / "quel_brin.db";

  int status = 0;
  try {
    shell::Plugin sql = shell::SqlBuilder().add_migrations(kUrl, app_migrations()).build();
    shell::AppConfig config;
    config.identifier = "com.kelvo.quel-brin";
    sql.setup(config);

    std::printf("| rows | answer bytes | step-and-read ms | bridge ms | bridge / plain | DOM writer ms | DOM / plain | sqlite3 -json ms | shell / plain |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const int rows : {10000, 50000}) {
      {
        shell::Request load;
        load.name = "load";
        load.args = {{"db", kUrl}};
        const shell::Response loaded = sql.commands.at("load")(load);
        if (!loaded.ok) throw std::runtime_error(loaded.body);
      }
      fill(file, rows);
      Db plain(file);
      const std::size_t answer_bytes = bridge_select(sql);  // warms the page cache too
      plain_step_and_read(plain.get());
      std::vector<double> p, b, d, s;
      double plain_ms = 0, bridge_ms = 0, dom_ms = 0, shell_ms = 0;
      for (int i = 0; i < kRepetitions; ++i) {
        plain_ms = median_ms([&] { return plain_step_and_read(plain.get()); }, p);
        bridge_ms = median_ms([&] { return bridge_select(sql); }, b);
        dom_ms = median_ms([&] { return dom_writer(plain.get()); }, d);
        shell_ms = median_ms([&] { return sqlite_shell_json(file); }, s);
      }
      std::printf("| %d | %zu | %.1f | %.1f | %.2f | %.1f | %.2f | %.1f | %.2f |\n", rows, answer_bytes, plain_ms,
                  bridge_ms, bridge_ms / plain_ms, dom_ms, dom_ms / plain_ms, shell_ms, shell_ms / plain_ms);
    }
    sql.on_exit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    status = 1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return status;
}
