// The application's own pieces, as the test host runs them: the compiled-in
// context and the four bridges with scripted desktop backends.
#pragma once

#include <vector>

#include "shell/core/config.hpp"
#include "shell/core/plugin.hpp"
#include "tests/testhost/test_script.hpp"

namespace testhost {

shell::Context application_context();

// In the application's registration order: sql, dialog, fs, opener.
std::vector<shell::Plugin> application_plugins(TestScript& script);

}  // namespace testhost
