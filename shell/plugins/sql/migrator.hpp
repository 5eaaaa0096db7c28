// Applies the migrations a database file has not yet received, recording each
// in the bookkeeping table with its SHA-384 checksum and duration.
#pragma once

#include <string_view>
#include <vector>

#include "shell/plugins/sql/migration.hpp"

namespace shell::sql {

class Pool;

inline constexpr std::string_view kBookkeepingTable = "_app_migrations";

// Throws SqlError with the text the failed load answers.
void run_migrations(Pool& pool, const std::vector<Migration>& migrations);

}  // namespace shell::sql
