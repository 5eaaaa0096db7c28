#include "tests/testhost/host_setup.hpp"

#include "shell/plugins/dialog/dialog_plugin.hpp"
#include "shell/plugins/fs/fs_plugin.hpp"
#include "shell/plugins/opener/opener_plugin.hpp"

#ifdef TESTHOST_HAVE_APP_CONTEXT
#include "src/context.hpp"
#else
#include "src/capabilities.hpp"
#endif
#ifdef TESTHOST_HAVE_SQL
#include "shell/plugins/sql/sql_plugin.hpp"
#include "src/migrations.hpp"
#endif

namespace testhost {

shell::Context application_context() {
#ifdef TESTHOST_HAVE_APP_CONTEXT
  return build_application_context(shell::embedded_assets());
#else
  shell::Context context;
  context.config.product_name = TESTHOST_PRODUCT_NAME;
  context.config.identifier = TESTHOST_IDENTIFIER;
  context.grants = shell::parse_grants(std::string(app_capabilities_json()));
  return context;
#endif
}

std::vector<shell::Plugin> application_plugins(TestScript& script) {
  std::vector<shell::Plugin> plugins;
#ifdef TESTHOST_HAVE_SQL
  plugins.push_back(
      shell::SqlBuilder().add_migrations("sqlite:quel_brin.db", app_migrations()).build());
#endif
  plugins.push_back(shell::make_dialog_plugin(script.dialogs));
  plugins.push_back(shell::make_fs_plugin());
  plugins.push_back(shell::make_opener_plugin(script.opener, true));
  return plugins;
}

}  // namespace testhost
