#include "migrations.hpp"

#include "migration_texts.hpp"  // generated from src/migrations/*.sql

std::vector<shell::Migration> app_migrations() {
  using shell::MigrationKind;
  return {
      {1, "create_initial_tables", migration_text::create_initial_tables(), MigrationKind::up},
      {2, "add_sample_patients", migration_text::add_sample_patients(), MigrationKind::up},
      {3, "add_sample_checklists", migration_text::add_sample_checklists(), MigrationKind::up},
      {4, "update_examiner_brannoc_to_zhangsan",
       migration_text::update_examiner_brannoc_to_zhangsan(), MigrationKind::up},
      {5, "update_examiner_zhangsan_to_linyue",
       migration_text::update_examiner_zhangsan_to_linyue(), MigrationKind::up},
  };
}
