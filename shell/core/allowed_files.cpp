/*
 * One process-wide AllowedFiles, created on first call and shared by every caller.
 */
#include "shell/core/allowed_files.hpp"

namespace shell {

AllowedFiles& process_allowed_files() {
  static AllowedFiles files;
  return files;
}

}  // namespace shell
