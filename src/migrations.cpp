/*
 * Turns the generated migration texts into up-migrations, keeping the generated order.
 */
#include "migrations.hpp"

#include "migration_texts.hpp"  // generated from src/migrations/*.sql

std::vector<shell::Migration> app_migrations() {
  std::vector<shell::Migration> list;
  for (const auto& file : migration_text::files) {
    // The text is copied from the byte array with its stored size, so it does not depend on a
    // terminating zero.
    list.push_back({file.version, file.description,
                    std::string(reinterpret_cast<const char*>(file.bytes), file.size),
                    shell::MigrationKind::up});
  }
  return list;
}
