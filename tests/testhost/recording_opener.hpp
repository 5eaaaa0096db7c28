// The opener backend of the browser tests: remembers every address instead
// of starting a program.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/plugins/opener/backend.hpp"

namespace testhost {

class RecordingOpener : public shell::OpenerBackend {
 public:
  std::optional<std::string> open_url(const std::string& url) override {
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return std::nullopt;
  }
  nlohmann::json opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  void reset() {
    std::lock_guard lock(mutex_);
    opened_ = nlohmann::json::array();
  }

 private:
  mutable std::mutex mutex_;
  nlohmann::json opened_ = nlohmann::json::array();
};

}  // namespace testhost
