// The compiled-in configuration: identity, the main window, build and
// packaging settings.
#pragma once

#include <string>

#include "shell/core/config.hpp"

// The fixed texts that are parsed while the context is built; tests put broken
// ones in to reach the failure path of start-up.
struct ContextTexts {
  std::string version;
  std::string dev_url;
};
ContextTexts default_context_texts();

// Throws std::invalid_argument when the development address is no URL.
shell::AppConfig app_config(const ContextTexts& texts);
