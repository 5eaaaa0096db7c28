/*
 * Binds each JSON value to the statement's placeholders by position, starting at 1, and picks the
 * bind call by the value's type.
 */
#include "shell/plugins/sql/binding.hpp"

#include "shell/plugins/sql/statement.hpp"

namespace shell::sql {

void bind_values(Statement& statement, const nlohmann::json& values) {
  if (statement.empty()) return;
  int index = 0;
  for (const nlohmann::json& value : values) {
    ++index;
    switch (value.type()) {
      case nlohmann::json::value_t::string:
        statement.bind_text(index, value.get_ref<const std::string&>());
        break;
      case nlohmann::json::value_t::number_integer:
      case nlohmann::json::value_t::number_unsigned:
      case nlohmann::json::value_t::number_float:
        // Integers also pass through double, so 9007199254740993 binds as 9007199254740992.
        statement.bind_double(index, value.get<double>());
        break;
      case nlohmann::json::value_t::null: statement.bind_null(index); break;
      default:
        statement.bind_text(index,
                            value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
}

}  // namespace shell::sql
