// Assembles the context that start-up hands to the window shell.
#pragma once

#include "shell/core/config.hpp"
#include "src/app_config.hpp"

// Moves the asset table into the context. Throws std::invalid_argument when
// the version or the development address does not parse.
shell::Context build_application_context(shell::AssetTable assets,
                                         const ContextTexts& texts = default_context_texts());
