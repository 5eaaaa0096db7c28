// The application builder with the four bridges in their order of
// registration: sql (with the migrations), dialog, fs, opener (links on).
#pragma once

#include <memory>

#include "shell/core/builder.hpp"
#include "shell/plugins/dialog/backend.hpp"
#include "shell/plugins/opener/backend.hpp"

inline constexpr const char* kDatabaseUrl = "sqlite:quel_brin.db";

shell::Builder app_builder(std::shared_ptr<shell::DialogBackend> dialogs,
                           std::shared_ptr<shell::OpenerBackend> opener);
