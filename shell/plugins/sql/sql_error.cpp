/*
 * Formats engine errors: code 2067 with message m reads "error returned from database: (code:
 * 2067) m".
 */
#include "shell/plugins/sql/sql_error.hpp"

namespace shell::sql {

SqlError engine_error(int extended_code, std::string_view message) {
  std::string text = "error returned from database: (code: ";
  text += std::to_string(extended_code);
  text += ") ";
  text += message;
  return SqlError(text, extended_code);
}

}  // namespace shell::sql
