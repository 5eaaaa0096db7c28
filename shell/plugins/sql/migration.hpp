// One numbered migration as the host hands it to the SQL bridge.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

enum class MigrationKind { up, down };

struct Migration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;  // one script; compared byte for byte through its digest
  MigrationKind kind = MigrationKind::up;
};

}  // namespace shell
