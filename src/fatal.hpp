// Start-up has no recovery: a failure is a fatal error that ends the process
// with exit code 101 after a report on the error stream.
#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

inline constexpr int kFatalExitCode = 101;

class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line: "fatal error in thread '<thread>': <message>".
void report_fatal(std::string_view thread, std::string_view message);

// The run-time start routine: runs `body` on the calling (main) thread and
// returns 0 when it returns, 101 after a fatal error, which it reports.
int start_routine(const std::function<void()>& body);
