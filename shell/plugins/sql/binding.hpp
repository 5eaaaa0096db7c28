// Binds the page's positional parameters: text as TEXT, every number as a
// 64-bit REAL, null as NULL, true/false/lists/objects as their JSON text.
#pragma once

#include <nlohmann/json.hpp>

namespace shell::sql {

class Statement;

// `values` must be a JSON list; the engine's refusal (more values than
// placeholders) throws SqlError.
void bind_values(Statement& statement, const nlohmann::json& values);

}  // namespace shell::sql
