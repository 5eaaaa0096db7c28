// The dialog backend of the browser tests: every box is recorded, questions
// and save dialogs take the answers the test queued (and wait, as a user
// would, until one is queued), message boxes close at once unless held. A
// queued failure makes the dialog fail with its text, as a broken desktop
// would.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/plugins/dialog/backend.hpp"

namespace testhost {

class ScriptedDialogs : public shell::DialogBackend {
 public:
  std::string message(const shell::MessageRequest& request) override;
  std::optional<std::string> save(const shell::SaveRequest& request) override;

  void queue_save(std::optional<std::string> path);  // nothing: cancel
  void queue_answer(std::string answer);             // "Yes", "No", ...
  void queue_save_failure(std::string text);
  void queue_answer_failure(std::string text);
  // While held, a plain message box stays open; releasing closes them all.
  void hold_message_boxes(bool hold);

  nlohmann::json messages() const;      // every box shown, in order
  nlohmann::json save_dialogs() const;  // every save dialog shown, in order
  int open_box_count() const;           // boxes not yet answered

  // Forgets everything; waiting dialogs are answered No / cancelled.
  void reset();
  // Answers everything that waits and refuses to wait from now on.
  void close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // An answer, or the text of a failure.
  template <typename T>
  struct Scripted {
    T value;
    std::optional<std::string> failure;
  };
  std::deque<Scripted<std::optional<std::string>>> saves_;
  std::deque<Scripted<std::string>> answers_;
  nlohmann::json messages_ = nlohmann::json::array();
  nlohmann::json save_dialogs_ = nlohmann::json::array();
  int open_boxes_ = 0;
  bool hold_ = false;
  bool closed_ = false;
  unsigned generation_ = 0;  // bumped by reset: waits of before give up
};

}  // namespace testhost
