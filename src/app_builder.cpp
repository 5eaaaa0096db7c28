/*
 * Builds the application's plugin builder and registers four bridges on it in a fixed order: sql
 * with the application's migrations, dialog, fs and opener. The dialog and fs plugins get one
 * shared AllowedFiles set, so a path confirmed in the save dialog becomes a path the file write
 * accepts.
 */
#include "src/app_builder.hpp"

#include "shell/plugins/dialog/dialog_plugin.hpp"
#include "shell/plugins/fs/fs_plugin.hpp"
#include "shell/plugins/opener/opener_plugin.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

shell::Builder app_builder(std::shared_ptr<shell::DialogBackend> dialogs,
                           std::shared_ptr<shell::OpenerBackend> opener) {
  auto migrations = app_migrations();
  // What the save dialog allows is what the file write may touch.
  auto allowed = std::make_shared<shell::AllowedFiles>();
  shell::Builder builder;
  builder.plugin(shell::SqlBuilder().add_migrations(kDatabaseUrl, std::move(migrations)).build());
  builder.plugin(shell::make_dialog_plugin(std::move(dialogs), allowed));
  builder.plugin(shell::make_fs_plugin(allowed));
  // The true argument makes the opener plugin bring its page script for links; with false the
  // script is empty.
  builder.plugin(shell::make_opener_plugin(std::move(opener), true));
  return builder;
}
