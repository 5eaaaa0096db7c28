/*
 * Backs the dialog calls of the browser tests with queues that the HTTP controls fill. message and
 * save first record each request as JSON. They then block on one condition variable until a queued
 * answer, a release of held boxes, close or reset lets them go. Every queue method pushes under
 * the mutex and notifies all waiters, so each waiter rechecks its own condition. reset bumps a
 * generation counter that each waiter captured on entry, which sends dialogs from before the reset
 * out with a default answer instead of letting them take answers queued for the next test.
 */
#include "tests/testhost/scripted_dialogs.hpp"

namespace testhost {
namespace {

// An empty button set is recorded as "Ok", the same case that message treats as a plain box rather
// than a question.
nlohmann::json record_of(const shell::MessageRequest& request) {
  return {{"message", request.message},
          {"title", request.title},
          {"kind", request.kind},
          {"buttons", request.buttons.empty() ? "Ok" : request.buttons}};
}

nlohmann::json record_of(const shell::SaveRequest& request) {
  nlohmann::json filters = nlohmann::json::array();
  for (const auto& filter : request.filters) {
    filters.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
  }
  return {{"title", request.title},
          {"folder", request.folder},
          {"fileName", request.file_name},
          {"filters", filters},
          {"canCreateDirectories", request.can_create_directories}};
}

}  // namespace

std::string ScriptedDialogs::message(const shell::MessageRequest& request) {
  std::unique_lock lock(mutex_);
  messages_.push_back(record_of(request));
  // Captured before waiting, so a reset during the wait shows as a changed number even when it
  // also emptied the answers.
  const unsigned generation = generation_;
  ++open_boxes_;
  const bool question = !request.buttons.empty();
  changed_.wait(lock, [&] {
    return closed_ || generation_ != generation || (question ? !answers_.empty() : !hold_);
  });
  // A reset has already set the count to zero, so it is not decremented again here; a question
  // gives up as "No".
  if (generation_ != generation) return question ? "No" : "Ok";
  --open_boxes_;
  if (!question) return "Ok";
  // Reached only after close with nothing queued: a "YesNo" question counts as No, and any other
  // button set as Cancel.
  if (answers_.empty()) return request.buttons == "YesNo" ? "No" : "Cancel";  // closed
  auto scripted = std::move(answers_.front());
  answers_.pop_front();
  // The entry is popped before the failure is thrown, so the next call sees the following entry.
  if (scripted.failure) throw std::runtime_error(*scripted.failure);
  return scripted.value;
}

std::optional<std::string> ScriptedDialogs::save(const shell::SaveRequest& request) {
  std::unique_lock lock(mutex_);
  save_dialogs_.push_back(record_of(request));
  const unsigned generation = generation_;
  changed_.wait(lock, [&] { return !saves_.empty() || closed_ || generation_ != generation; });
  // An entry queued before close is still taken; close with an empty queue, or a reset, reads as a
  // cancelled dialog.
  if (saves_.empty() || generation_ != generation) return std::nullopt;
  auto scripted = std::move(saves_.front());
  saves_.pop_front();
  if (scripted.failure) throw std::runtime_error(*scripted.failure);
  return scripted.value;
}

void ScriptedDialogs::queue_save(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  saves_.push_back({std::move(path), std::nullopt});
  changed_.notify_all();
}

void ScriptedDialogs::queue_save_failure(std::string text) {
  std::lock_guard lock(mutex_);
  saves_.push_back({std::nullopt, std::move(text)});
  changed_.notify_all();
}

void ScriptedDialogs::queue_answer(std::string answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back({std::move(answer), std::nullopt});
  changed_.notify_all();
}

void ScriptedDialogs::queue_answer_failure(std::string text) {
  std::lock_guard lock(mutex_);
  answers_.push_back({"", std::move(text)});
  changed_.notify_all();
}

void ScriptedDialogs::hold_message_boxes(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
  changed_.notify_all();
}

nlohmann::json ScriptedDialogs::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

nlohmann::json ScriptedDialogs::save_dialogs() const {
  std::lock_guard lock(mutex_);
  return save_dialogs_;
}

int ScriptedDialogs::open_box_count() const {
  std::lock_guard lock(mutex_);
  return open_boxes_;
}

void ScriptedDialogs::reset() {
  std::lock_guard lock(mutex_);
  saves_.clear();
  answers_.clear();
  messages_ = nlohmann::json::array();
  save_dialogs_ = nlohmann::json::array();
  open_boxes_ = 0;
  hold_ = false;
  // Waiters compare this against the value they captured, so every dialog waiting now returns
  // instead of taking answers queued after the reset.
  ++generation_;
  changed_.notify_all();
}

void ScriptedDialogs::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

}  // namespace testhost
