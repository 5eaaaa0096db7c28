// Files the save dialog allowed in this process; shared by dialog and fs.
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

// The process's one list: starts empty at every start, never stored.
AllowedFiles& process_allowed_files();

}  // namespace shell
