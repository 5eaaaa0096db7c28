// Files the save dialog allowed in this process. One list is made where the
// bridges are registered and handed to both the dialog and the fs bridge; it
// starts empty at every start and is never stored.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace shell {

class AllowedFiles {
 public:
  void add(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  bool contains(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return paths_.count(path) != 0;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace shell
