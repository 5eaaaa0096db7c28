// One SQLite connection with the settings every connection of the bridge has:
// busy timeout 5 s, extended result codes, foreign keys on as its first
// statement.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "shell/plugins/sql/sql_error.hpp"

struct sqlite3;

namespace shell::sql {

class Connection {
 public:
  // `create` may create the file and sets the journal mode to WAL before
  // foreign keys, so that a new file starts in WAL mode; `open_existing`
  // never creates a file and leaves its journal mode alone.
  enum class Mode { open_existing, create };

  // Throws SqlError with the engine's text when the file cannot be opened.
  Connection(const std::filesystem::path& file, Mode mode);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs one or more statements; throws SqlError on the first failure.
  void exec(std::string_view sql);

  // The engine's refusal of the last failure on this connection.
  SqlError last_error() const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace shell::sql
