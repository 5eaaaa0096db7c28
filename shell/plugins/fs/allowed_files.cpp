/*
 * Hands out one AllowedFiles per process, built on first call.
 */
#include "shell/plugins/fs/allowed_files.hpp"

namespace shell {

AllowedFiles& process_allowed_files() {
  static AllowedFiles files;
  return files;
}

}  // namespace shell
