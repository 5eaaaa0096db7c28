// The check-record list through the SQL bridge up to the answer's JSON text,
// side by side with a plain step-and-read through the C API, RapidJSON's
// Writer and the sqlite3 shell's -json output. The answers are checked by
// content against the shell's reading of the same rows before anything is
// timed, and every timed answer against the first.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "bench/app_bridge.hpp"
#include "bench/list_query.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

// Handed to posix_spawnp, so the sqlite3 child gets this process's environment as main leaves it,
// XDG_CONFIG_HOME included.
extern char** environ;

namespace {

// Timed runs of each way per row count; with 11 runs, each median is the sixth of the sorted
// times.
constexpr int kRepetitions = 11;

// Takes SQLITE_OK, SQLITE_DONE and SQLITE_ROW alike, so the one helper serves open, prepare, exec
// and step results; any other code throws with `what` and the connection's last message.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

// Owns one connection from open to destructor; copying is deleted, so the handle is closed once.
class Db {
 public:
  // Opened as the bridge opens its connections (no per-call mutex), so that
  // the floor is not slowed by locking the bridge does not do.
  explicit Db(const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE the file must already exist, so a Db is opened only after the
    // bridge has created and migrated it.
    check(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          db_, "open");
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
  // Row i takes answer (i / (item + 1)) % 3, so each item cycles at its own rate. Example: i = 5
  // gives item 1 answer 2 (5 / 2 = 2) and item 4 answer 1 (5 / 5 = 1).
  static const char* kAnswers[][3] = {
      {"达标", "不足", "不适用"},     {"通畅", "不通畅", "不适用"},     {"正确", "不到位", "正确"},
      {"正确", "穿戴不当", "未使用"}, {"及时", "不及时", "未开具医嘱"}, {"丰富", "单一", "丰富"},
      {"已开具", "未开具", "已开具"}, {"掌握", "缺乏", "掌握"}};
  static const char* kExaminers[] = {"林越", "周晓禾", "陈墨", "赵青", "孙蕾"};
  // Rows with i % 6 below 3 get an empty reason; one reason holds double quotes, which the JSON
  // answers must escape.
  static const char* kReasons[] = {"", "", "", "便秘", "患者不配合", "家属拒绝\"气压\"治疗"};
  Db db(file);
  db.exec("BEGIN");
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(
            db.get(),
            "INSERT INTO checklists (patient_id, check_date, examiner, water_intake, "
            "bowel_status, ankle_exercise, stockings_wear, pneumatic_therapy, health_education, "
            "anticoagulant, knowledge_lack, other_reason, remark, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &stmt, nullptr),
        db.get(), "prepare insert");
  // Counts the rows already present, so fill only tops up: on the second size the file holds 10000
  // and i continues from there, and a file already holding `rows` gets nothing.
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM checklists", -1, &count, nullptr);
  sqlite3_step(count);
  const int existing = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  for (int i = existing; i < rows; ++i) {
    char date[32], stamp[64];
    // The day stays within 1 to 28, valid in any month. Example: i = 30 gives month 1 + (30 / 28)
    // % 12 = 2 and day 1 + 30 % 28 = 3.
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
    std::snprintf(stamp, sizeof stamp, "%sT%02d:%02d:00", date, 8 + i % 10, i % 60);
    sqlite3_bind_int(stmt, 1, 1 + i % 8);
    sqlite3_bind_text(stmt, 2, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, kExaminers[i % 5], -1, SQLITE_STATIC);
    for (int item = 0; item < 8; ++item) {
      sqlite3_bind_text(stmt, 4 + item, kAnswers[item][(i / (item + 1)) % 3], -1, SQLITE_STATIC);
    }
    sqlite3_bind_text(stmt, 12, kReasons[i % 6], -1, SQLITE_STATIC);
    // Every row whose i is a multiple of 7 gets a two-line remark, whose newline the answers must
    // escape; the rest get an empty string, not NULL.
    sqlite3_bind_text(stmt, 13, i % 7 ? "" : "复查\n明日", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 14, stamp, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 15, stamp, -1, SQLITE_TRANSIENT);
    check(sqlite3_step(stmt), db.get(), "insert");
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  db.exec("COMMIT");
  // Folds any write-ahead log into the database file and truncates it, so every later reader
  // starts from one file state.
  db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The floor: prepare, step and read every value as the engine hands it out.
std::size_t plain_step_and_read(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, kListQuery, -1, &stmt, nullptr), db, "prepare");
  // Returned so that each read feeds the result: integers and floats add their value as unsigned,
  // blobs their size, NULLs nothing.
  std::size_t touched = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          touched += static_cast<std::size_t>(sqlite3_column_int64(stmt, c));
          break;
        case SQLITE_FLOAT:
          touched += static_cast<std::size_t>(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT: {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          const int bytes = sqlite3_column_bytes(stmt, c);
          // Adding the first byte makes the text pointer actually read. Example: "abc" adds 3 + 97
          // = 100; an empty text adds 0.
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

// The library's own streaming writer, used as its documentation shows: one
// buffer kept across calls, keys and values written as they are stepped, the
// encoding checked as the bridge checks it, the text copied out as the answer.
class LibraryWriter {
 public:
  // Preparing happens inside each timed call, as it does for the bridge; Clear keeps the buffer's
  // memory, so later runs reuse capacity grown by earlier ones.
  std::string run(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, kListQuery, -1, &stmt, nullptr), db, "prepare");
    buffer_.Clear();
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                      rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>
        writer(buffer_);
    const int columns = sqlite3_column_count(stmt);
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c) names.emplace_back(sqlite3_column_name(stmt, c));
    writer.StartArray();
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      writer.StartObject();
      for (int c = 0; c < columns; ++c) {
        writer.Key(names[c].data(), static_cast<rapidjson::SizeType>(names[c].size()));
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER: writer.Int64(sqlite3_column_int64(stmt, c)); break;
          case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(stmt, c);
            std::isfinite(value) ? writer.Double(value) : writer.Null();
            break;
          }
          case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            // sqlite3_column_bytes called after sqlite3_column_text gives the UTF-8 length, and
            // passing it keeps any embedded zero bytes.
            writer.String(text, static_cast<rapidjson::SizeType>(sqlite3_column_bytes(stmt, c)));
            break;
          }
          // Bytes 1 and 2 give [1,2]; an empty blob gives [] because the loop never runs.
          case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, c));
            const int size = sqlite3_column_bytes(stmt, c);
            writer.StartArray();
            for (int i = 0; i < size; ++i) writer.Uint(bytes[i]);
            writer.EndArray();
            break;
          }
          default: writer.Null();
        }
      }
      writer.EndObject();
    }
    writer.EndArray();
    sqlite3_finalize(stmt);
    return std::string(buffer_.GetString(), buffer_.GetSize());
  }

 private:
  rapidjson::StringBuffer buffer_;
};

// Carries what the page's select call carries: database URL, list statement and an empty values
// array. commands.at throws if there is no "select" command, and a not-ok answer throws with its
// body as the message.
std::string bridge_select(const shell::Plugin& sql) {
  shell::Request request;
  request.command = "plugin:sql|select";
  request.plugin = "sql";
  request.name = "select";
  request.args = {{"db", kUrl}, {"query", kListQuery}, {"values", nlohmann::json::array()}};
  shell::Response answer = sql.commands.at("select")(request);
  if (!answer.ok) throw std::runtime_error(answer.body);
  return std::move(answer.body);
}

// `sqlite3 -json FILE QUERY > output`, process start included.
void sqlite_shell_json(const std::filesystem::path& file, const char* output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = "sqlite3", flag = "-json", path = file.string(), query = kListQuery;
  char* argv[] = {program.data(), flag.data(), path.data(), query.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start sqlite3 (Debian package sqlite3)");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("sqlite3 -json failed");
}

// A file that cannot be opened gives an empty string, which the later parse rejects.
std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares an answer with the shell's reading as values: the same rows in the
// same order, each with the same members in the same order.
void same_rows(const char* way, const std::string& answer, const nlohmann::ordered_json& reading) {
  // ordered_json compares members in text order, so a row with reordered keys differs; values
  // compare as values, so spacing and escape spelling do not matter. Malformed text throws here.
  const auto rows = nlohmann::ordered_json::parse(answer);
  if (rows.size() != reading.size()) {
    throw std::runtime_error(std::string(way) + ": " + std::to_string(rows.size()) +
                             " rows, the shell read " + std::to_string(reading.size()));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != reading[i]) {
      throw std::runtime_error(std::string(way) + ": row " + std::to_string(i) + " is " +
                               rows[i].dump() + ", the shell read " + reading[i].dump());
    }
  }
}

// Answers the text after the first colon of the first line starting with `prefix`, leading blanks
// removed; a line without a colon is answered whole, and no match gives "unknown". Example: "model
// name\t: X" gives "X".
std::string first_line_of(const char* file, const char* prefix) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) {
      const auto colon = line.find(':');
      return colon == std::string::npos ? line
                                        : line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  }
  return "unknown";
}

// The 1, 5 and 15 minute load averages; an unreadable file gives empty fields.
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double elapsed_ms(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Sorts a copy. Example: {3, 1, 2} gives 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// way[i] ÷ base[i]: each pair was timed next to each other.
std::vector<double> pair_ratios(const std::vector<double>& way, const std::vector<double>& base) {
  std::vector<double> r;
  for (std::size_t i = 0; i < way.size(); ++i) r.push_back(way[i] / base[i]);
  return r;
}

// Example: ratios 1.5, 0.9, 1.1 give "0.90 / 1.10 / 1.50".
std::string spread(const std::vector<double>& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", *std::min_element(r.begin(), r.end()),
                median(r), *std::max_element(r.begin(), r.end()));
  return text;
}

}  // namespace

int main() {
  std::string root_pattern = (std::filesystem::temp_directory_path() / "sql-bench-XXXXXX").string();
  if (mkdtemp(root_pattern.data()) == nullptr) return 1;
  const std::filesystem::path root = root_pattern;
  // Set before any bridge loads, so the bridge keeps its database under root, at the path built
  // into `file` below.
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  const std::filesystem::path file = root / "com.kelvo.quel-brin" / "quel_brin.db";
  const std::filesystem::path reading_file = root / "shell.json";

  // Kept outside the try, so the temporary tree is removed after a failure too.
  int status = 0;
  try {
    LibraryWriter library;

    std::printf("machine: %ld processors, %s; load average before: %s\n",
                sysconf(_SC_NPROCESSORS_ONLN), first_line_of("/proc/cpuinfo", "model name").c_str(),
                load_average().c_str());
    std::printf(
        "%d interleaved runs per size after one warm-up; ms are medians, ratios are min / median / max "
        "of the runs' pairs\n\n",
        kRepetitions);
    std::printf(
        "| rows | answer bytes | step-and-read ms | bridge ms | bridge ÷ plain | RapidJSON Writer ms | "
        "RapidJSON ÷ plain | sqlite3 -json ms | shell ÷ plain | bridge ÷ shell | bridge, first answer ms |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::string> verdicts;
    // One file serves both sizes: a throwaway bridge creates and migrates it first and is closed
    // before fill opens it; the second pass adds 40000 rows.
    for (const int rows : {10000, 50000}) {
      if (rows == 10000) loaded_app_bridge().on_exit();  // creates and migrates the file
      fill(file, rows);
      Db plain(file);
      // A bridge of its own for each size: its first answer is a first one.
      shell::Plugin sql = loaded_app_bridge();

      // Checked by content before anything is timed; the first answer of the
      // statement also warms the page cache.
      std::string first;
      // Timed alone for the table's last column, since no earlier answer has come from this
      // bridge.
      const double first_ms = elapsed_ms([&] { first = bridge_select(sql); });
      {
        // The sqlite3 shell's reading is the reference that both other answers must match before
        // any timing.
        sqlite_shell_json(file, reading_file.c_str());
        const auto reading = nlohmann::ordered_json::parse(file_text(reading_file));
        same_rows("bridge", first, reading);
        same_rows("RapidJSON Writer", library.run(plain.get()), reading);
      }
      // One untimed plain pass as warm-up.
      plain_step_and_read(plain.get());

      std::vector<double> p, b, l, s;
      std::string answer;
      const std::vector<std::function<void()>> ways = {
          [&] { p.push_back(elapsed_ms([&] { (void)plain_step_and_read(plain.get()); })); },
          [&] {
            b.push_back(elapsed_ms([&] { answer = bridge_select(sql); }));
            // Compared byte for byte, not only as values.
            if (answer != first)
              throw std::runtime_error("a later bridge answer differs from the first");
            answer = std::string();
          },
          [&] {
            l.push_back(elapsed_ms([&] { answer = library.run(plain.get()); }));
            answer = std::string();
          },
          [&] { s.push_back(elapsed_ms([&] { sqlite_shell_json(file, "/dev/null"); })); },
      };
      for (int i = 0; i < kRepetitions; ++i) {
        // Each run starts with another way, so that none always follows the same one.
        for (std::size_t w = 0; w < ways.size(); ++w) ways[(i + w) % ways.size()]();
      }
      const std::vector<double> bridge_plain = pair_ratios(b, p), bridge_shell = pair_ratios(b, s);
      std::printf("| %d | %zu | %.1f | %.1f | %s | %.1f | %s | %.1f | %s | %s | %.1f |\n", rows,
                  first.size(), median(p), median(b), spread(bridge_plain).c_str(), median(l),
                  spread(pair_ratios(l, p)).c_str(), median(s), spread(pair_ratios(s, p)).c_str(),
                  spread(bridge_shell).c_str(), first_ms);
      // First test: the median bridge ÷ plain ratio is at most 2.00. Second: the largest bridge ÷
      // shell ratio is below 1, so the bridge beat the shell in every run.
      char verdict[200];
      std::snprintf(
          verdict, sizeof verdict,
          "%d rows: bridge ÷ plain median %.2f, max %.2f (at most 2.00: %s); bridge ÷ shell max %.2f "
          "(faster in every pair: %s)",
          rows, median(bridge_plain), *std::max_element(bridge_plain.begin(), bridge_plain.end()),
          median(bridge_plain) <= 2.0 ? "yes" : "NO",
          *std::max_element(bridge_shell.begin(), bridge_shell.end()),
          *std::max_element(bridge_shell.begin(), bridge_shell.end()) < 1.0 ? "yes" : "NO");
      verdicts.push_back(verdict);
      first = std::string();
      // Shuts this size's bridge down before the next pass writes rows to the same file.
      sql.on_exit();
    }
    std::printf(
        "\nanswers: bridge and RapidJSON Writer hold the same rows as sqlite3 -json read, as values\n");
    for (const std::string& verdict : verdicts) std::printf("%s\n", verdict.c_str());
    std::printf("load average after: %s\n", load_average().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    status = 1;
  }
  std::error_code ignored;
  // The error_code form does not throw, so cleanup leaves the exit status alone.
  std::filesystem::remove_all(root, ignored);
  return status;
}
