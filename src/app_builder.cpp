#include "src/app_builder.hpp"

#include "shell/plugins/dialog/dialog_plugin.hpp"
#include "shell/plugins/fs/fs_plugin.hpp"
#include "shell/plugins/opener/opener_plugin.hpp"
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"

shell::Builder app_builder(std::shared_ptr<shell::DialogBackend> dialogs,
                           std::shared_ptr<shell::OpenerBackend> opener) {
  auto migrations = app_migrations();
  shell::Builder builder;
  builder.plugin(shell::SqlBuilder().add_migrations(kDatabaseUrl, std::move(migrations)).build());
  builder.plugin(shell::make_dialog_plugin(std::move(dialogs)));
  builder.plugin(shell::make_fs_plugin());
  builder.plugin(shell::make_opener_plugin(std::move(opener), true));
  return builder;
}
