// Opening and writing one file with POSIX calls, errors as the system's text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shell/plugins/fs/write_options.hpp"

namespace shell {

// "No such file or directory (os error 2)"
std::string os_error_text(int error_number);

class FileWriter {
 public:
  // Opens `path` with the options; error() is set when that failed.
  FileWriter(const std::string& path, const WriteOptions& options);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  const std::optional<std::string>& error() const { return error_; }
  // Writes all bytes and closes; the system's error text on failure.
  std::optional<std::string> write_all(std::span<const std::uint8_t> bytes);

 private:
  int fd_ = -1;
  std::optional<std::string> error_;
};

}  // namespace shell
