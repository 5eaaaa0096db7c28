#include "tests/testhost/host_setup.hpp"

#include "src/app_builder.hpp"
#include "src/application_context.hpp"

namespace testhost {

shell::Context application_context() { return build_application_context(shell::embedded_assets()); }

// The application's own builder, with the scripted backends in place of GTK.
std::vector<shell::Plugin> application_plugins(TestScript& script) {
  return app_builder(script.dialogs, script.opener).plugins();
}

}  // namespace testhost
