// The application's migration list, in the order of application.
#pragma once

#include <vector>

#include "shell/plugins/sql/migration.hpp"

std::vector<shell::Migration> app_migrations();
