// Delayed answers: the next call whose wire text (encoded command name and
// body) holds a given text is answered only after a pause, so that a test can
// make answers overtake each other. The call itself runs at once.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace testhost {

class DelayRules {
 public:
  void add(std::string match, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    rules_.push_back({std::move(match), delay});
  }
  // The delay for this call (zero when no rule matches); a matching rule is
  // used up.
  std::chrono::milliseconds take(const std::string& call_text) {
    std::lock_guard lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
      if (call_text.find(it->match) != std::string::npos) {
        const auto delay = it->delay;
        rules_.erase(it);
        return delay;
      }
    }
    return std::chrono::milliseconds(0);
  }
  void reset() {
    std::lock_guard lock(mutex_);
    rules_.clear();
  }

 private:
  struct Rule {
    std::string match;
    std::chrono::milliseconds delay;
  };
  std::mutex mutex_;
  std::vector<Rule> rules_;
};

}  // namespace testhost
