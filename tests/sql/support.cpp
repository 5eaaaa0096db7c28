/*
 * Gives the SQL tests their tools. TempConfigHome makes a private XDG_CONFIG_HOME for each test;
 * db_file() is where the tests expect a plug-in set up with kIdentifier to keep kUrl's database.
 * Inspector opens such a file with SQLite directly, to read or change it outside the bridge. call
 * and its load, select and execute wrappers build a plugin:sql request and run the plug-in's
 * command, returning its Response.
 */
#include "support.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

namespace sqltest {

TempConfigHome::TempConfigHome() {
  // mkdtemp fills in the trailing XXXXXX of the buffer in place, so after the call pattern holds
  // the path of the directory it created.
  std::string pattern = (std::filesystem::temp_directory_path() / "sql-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  // The value 1 overwrites any earlier setting; the config subdirectory itself is only named here,
  // not created.
  setenv("XDG_CONFIG_HOME", config().c_str(), 1);
}

// The variable is unset rather than restored, and removal errors are swallowed so that the
// destructor cannot throw.
TempConfigHome::~TempConfigHome() {
  unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// With SQLITE_OPEN_CREATE, opening a file that does not exist yet creates an empty database
// instead of failing.
Inspector::Inspector(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error("cannot open " + file.string());
  }
}

Inspector::~Inspector() { sqlite3_close_v2(db_); }

void Inspector::exec(const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec runs every statement in the text in turn and stops at the first error; SQLite
  // allocates the message, so it is copied and freed before the throw, and "?" is used when none
  // was given.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(sql + ": " + text);
  }
}

// Only the first statement of the text is prepared. A NULL column is written as NULL, so it cannot
// be told apart from the text NULL.
std::vector<std::string> Inspector::rows(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
  std::vector<std::string> result;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      if (i) row += "|";
      const auto* text = sqlite3_column_text(stmt, i);
      row += text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    result.push_back(row);
  }
  // The statement is finalized before the error check so that a failed step does not leave it
  // open; rc still holds the step result that ended the loop.
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  return result;
}

std::string Inspector::text(const std::string& sql) {
  const auto all = rows(sql);
  // text() answers only the first row, with its columns joined by "|" as rows() gives them.
  if (all.empty()) throw std::runtime_error(sql + ": no row");
  return all.front();
}

// std::stoll throws on a row that does not start with a number, such as NULL.
std::int64_t Inspector::integer(const std::string& sql) { return std::stoll(text(sql)); }

// The migrations are registered under kUrl only, and setup is given kIdentifier so the plug-in
// resolves its files the way the application does.
shell::Plugin sql_plugin_with(std::vector<shell::Migration> migrations) {
  shell::Plugin plugin = shell::SqlBuilder().add_migrations(kUrl, std::move(migrations)).build();
  shell::AppConfig config;
  config.identifier = kIdentifier;
  plugin.setup(config);
  return plugin;
}

shell::Plugin app_sql_plugin() { return sql_plugin_with(app_migrations()); }

// command carries the wire form "plugin:sql|" plus the name. commands.at throws std::out_of_range
// for a name the plug-in does not have.
shell::Response call(const shell::Plugin& plugin, const std::string& command, nlohmann::json args) {
  shell::Request request;
  request.command = "plugin:sql|" + command;
  request.plugin = "sql";
  request.name = command;
  request.args = std::move(args);
  return plugin.commands.at(command)(request);
}

shell::Response load(const shell::Plugin& plugin, const std::string& url) {
  return call(plugin, "load", {{"db", url}});
}

shell::Response select(const shell::Plugin& plugin, const std::string& query, nlohmann::json values,
                       const std::string& url) {
  return call(plugin, "select", {{"db", url}, {"query", query}, {"values", std::move(values)}});
}

shell::Response execute(const shell::Plugin& plugin, const std::string& query,
                        nlohmann::json values, const std::string& url) {
  return call(plugin, "execute", {{"db", url}, {"query", query}, {"values", std::move(values)}});
}

// The file is read in binary mode, so its bytes come back without newline translation.
std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace sqltest
