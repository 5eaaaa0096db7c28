/*
 * Prints one-line fatal reports to stderr and runs the start body, turning any exception into a
 * report plus exit code 101.
 */
#include "src/fatal.hpp"

#include <cstdio>
#include <string>

void report_fatal(std::string_view thread, std::string_view message) {
  const std::string line =
      "fatal error in thread '" + std::string(thread) + "': " + std::string(message) + "\n";
  std::fputs(line.c_str(), stderr);
  // Flushes stderr so the report is written out before the process exits.
  std::fflush(stderr);
}

int start_routine(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const std::exception& e) {
    report_fatal("main", e.what());
  } catch (...) {
    report_fatal("main", "unknown error");
  }
  return kFatalExitCode;
}
