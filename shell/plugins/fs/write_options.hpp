// The write options of "write_file", read from its `options` header.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace shell {

struct WriteOptions {
  bool append = false;
  bool create = true;
  bool create_new = false;
  std::optional<unsigned> mode;  // for a new file; only its 0777 bits are used
};

// A header holding a JSON object gives its options; anything else (absent,
// "undefined", not an object) the defaults. A member of the wrong type is an
// error text rather than a silent default: guessing "truncate" where the
// caller asked to append would lose the file's content.
std::variant<WriteOptions, std::string> parse_write_options(const std::string* header);

}  // namespace shell
