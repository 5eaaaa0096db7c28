// The one exception type of the SQL bridge; its text is what the page sees.
#pragma once

#include <stdexcept>
#include <string>

namespace shell::sql {

class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace shell::sql
