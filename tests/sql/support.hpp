// Shared by the SQL bridge tests: a private configuration home per test, a
// plain inspector connection and a way to call the plug-in's commands.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/core/plugin.hpp"
#include "shell/plugins/sql/migration.hpp"

namespace sqltest {

inline constexpr const char* kUrl = "sqlite:quel_brin.db";
inline constexpr const char* kIdentifier = "com.kelvo.quel-brin";

// Points XDG_CONFIG_HOME at a fresh temporary directory for the test's life.
class TempConfigHome {
 public:
  TempConfigHome();
  ~TempConfigHome();
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path config() const { return root_ / "config"; }
  std::filesystem::path data_dir() const { return config() / kIdentifier; }
  std::filesystem::path db_file() const { return data_dir() / "quel_brin.db"; }

 private:
  std::filesystem::path root_;
};

// Reads and writes a database file outside the bridge.
class Inspector {
 public:
  explicit Inspector(const std::filesystem::path& file);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  void exec(const std::string& sql);
  std::int64_t integer(const std::string& sql);
  std::string text(const std::string& sql);
  // Every row's columns as text, joined by "|".
  std::vector<std::string> rows(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// A plug-in built like the application's: the five migrations under kUrl,
// set up with the application identifier.
shell::Plugin app_sql_plugin();
shell::Plugin sql_plugin_with(std::vector<shell::Migration> migrations);

shell::Response call(const shell::Plugin& plugin, const std::string& command, nlohmann::json args);
shell::Response load(const shell::Plugin& plugin, const std::string& url = kUrl);
shell::Response select(const shell::Plugin& plugin, const std::string& query,
                       nlohmann::json values = nlohmann::json::array(),
                       const std::string& url = kUrl);
shell::Response execute(const shell::Plugin& plugin, const std::string& query,
                        nlohmann::json values = nlohmann::json::array(),
                        const std::string& url = kUrl);

std::string file_bytes(const std::filesystem::path& file);

}  // namespace sqltest
