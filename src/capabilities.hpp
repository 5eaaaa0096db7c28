// The grants document, compiled in from capabilities/default.json.
#pragma once

#include <string_view>

std::string_view app_capabilities_json();
