// BEGIN in the constructor, ROLLBACK in the destructor unless committed.
#pragma once

#include <sqlite3.h>

#include "shell/plugins/sql/connection.hpp"
#include "shell/plugins/sql/sql_error.hpp"

namespace shell::sql {

class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) {
    connection_.exec("BEGIN");
  }
  ~Transaction() {
    // Some failures end the transaction inside the engine already.
    if (committed_ || sqlite3_get_autocommit(connection_.handle()) != 0) return;
    try {
      connection_.exec("ROLLBACK");
    } catch (const SqlError&) {
      // The failure that led here is the one to report.
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    connection_.exec("COMMIT");
    committed_ = true;
  }

 private:
  Connection& connection_;
  bool committed_ = false;
};

}  // namespace shell::sql
