// What the opener bridge needs from the desktop. The application uses the
// GTK backend; tests put a recording one in its place.
#pragma once

#include <optional>
#include <string>

namespace shell {

class OpenerBackend {
 public:
  virtual ~OpenerBackend() = default;
  // Hands the address to the desktop's default handler; an error text on failure.
  virtual std::optional<std::string> open_url(const std::string& url) = 0;
};

}  // namespace shell
