/*
 * Opens one file with flags built from WriteOptions and writes a byte span into it, reporting
 * failures as the system's message followed by the error number. The constructor opens the file
 * and stores any failure in error_. write_all writes everything and then closes the file.
 */
#include "shell/plugins/fs/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace shell {

std::string os_error_text(int error_number) {
  return std::system_category().message(error_number) + " (os error " +
         std::to_string(error_number) + ")";
}

FileWriter::FileWriter(const std::string& path, const WriteOptions& options) {
  int flags = O_WRONLY | O_CLOEXEC;
  if (options.append) {
    flags |= O_APPEND;
  } else {
    flags |= O_TRUNC;
  }
  if (options.create_new) {
    flags |= O_CREAT | O_EXCL;
  } else if (options.create) {
    flags |= O_CREAT;
  }
  // Only the permission bits: a page must not make a set-user-id file.
  const mode_t mode = options.mode ? static_cast<mode_t>(*options.mode & 0777) : 0666;
  // Both open and write are retried when a signal interrupts them.
  do {
    fd_ = ::open(path.c_str(), flags, mode);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) error_ = os_error_text(errno);
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FileWriter::write_all(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return error_.value_or("file is not open");
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error_text(errno);
    }
    // A short write continues with the rest: of 10 bytes with 4 written, the next call gets the
    // last 6.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  // A late failure (full disk on a network file system) shows up at close.
  const int fd = fd_;
  // fd_ is cleared first, so the destructor never closes the descriptor again and a later
  // write_all answers "file is not open".
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return os_error_text(errno);
  return std::nullopt;
}

}  // namespace shell
