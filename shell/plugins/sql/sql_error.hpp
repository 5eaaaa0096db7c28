// The one exception type of the SQL bridge; its text is what the page sees.
// A refusal of the engine also keeps the engine's extended result code.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace shell::sql {

class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const std::string& text, std::optional<int> extended_code = std::nullopt)
      : std::runtime_error(text), extended_code_(extended_code) {}

  // The engine's extended result code (2067 for a UNIQUE constraint);
  // nothing when the bridge itself refused.
  std::optional<int> extended_code() const noexcept { return extended_code_; }

 private:
  std::optional<int> extended_code_;
};

// The engine's refusal as the page reads it:
// "error returned from database: (code: N) message".
SqlError engine_error(int extended_code, std::string_view message);

}  // namespace shell::sql
