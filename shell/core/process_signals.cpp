#include "shell/core/process_signals.hpp"

#include <csignal>

namespace shell {

void ignore_file_size_signal() {
#ifdef SIGXFSZ  // systems without file-size limits have no such signal
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace shell
