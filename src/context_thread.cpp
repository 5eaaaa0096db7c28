/*
 * Builds the application context on a separate, named pthread with a chosen stack size and hands
 * the result back through a heap-held Handoff. The caller creates the thread, joins it, and only
 * then reads the context. A failure on the thread is reported there and shows up to the caller as
 * an empty context.
 */
#include "src/context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "src/application_context.hpp"
#include "src/fatal.hpp"

namespace {

std::string system_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

// Holds a pthread attribute object with a set stack size for the length of one thread creation.
class ThreadAttributes {
 public:
  explicit ThreadAttributes(std::size_t stack_size) {
    if (int rc = pthread_attr_init(&attr_); rc != 0) fail(rc);
    // The destructor calls pthread_attr_destroy only when this flag is set.
    initialised_ = true;
    if (int rc = pthread_attr_setstacksize(&attr_, stack_size); rc != 0) fail(rc);
  }
  ~ThreadAttributes() {
    if (initialised_) pthread_attr_destroy(&attr_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  const pthread_attr_t* get() const { return &attr_; }

  [[noreturn]] static void fail(int code) {
    // The message names the fixed 8MiB size and does not use the stack_size that was asked for.
    throw FatalError("unable to create thread with 8MiB stack: " + system_error_text(code));
  }

 private:
  pthread_attr_t attr_{};
  bool initialised_ = false;
};

// Everything the thread owns: the table going in, the context coming out.
struct Handoff {
  shell::AssetTable assets;
  const ContextBody* body;
  std::optional<shell::Context> context;
};

void* run_context_thread(void* arg) {
  auto* handoff = static_cast<Handoff*>(arg);
  // Linux limits a thread name to 15 characters plus the terminator, which is why the constant
  // carries that limit.
  pthread_setname_np(pthread_self(), kContextThreadName);
  // An exception that leaves a thread's start function ends the process, so every exception is
  // caught and reported here, and context stays empty.
  try {
    handoff->context = (*handoff->body)(std::move(handoff->assets));
  } catch (const std::exception& e) {
    report_fatal(kContextThreadName, e.what());
  } catch (...) {
    report_fatal(kContextThreadName, "unknown error");
  }
  return nullptr;
}

}  // namespace

shell::Context context_thread_body(shell::AssetTable assets) {
  return build_application_context(std::move(assets));
}

shell::Context build_context_on_thread(shell::AssetTable assets, const ContextBody& body,
                                       std::size_t stack_size) {
  // Held on the heap, so that if the join fails the record can be released and stay valid for a
  // thread that may still be running.
  auto handoff = std::make_unique<Handoff>(Handoff{std::move(assets), &body, std::nullopt});
  pthread_t thread{};
  {
    // Under POSIX the attributes can be destroyed once pthread_create returns without affecting
    // the thread, so the scope closes right after creation.
    const ThreadAttributes attributes(stack_size);
    if (int rc = pthread_create(&thread, attributes.get(), run_context_thread, handoff.get());
        rc != 0) {
      ThreadAttributes::fail(rc);
    }
  }
  if (int rc = pthread_join(thread, nullptr); rc != 0) {
    // The thread may still be using the handoff: leave it to the process's end.
    (void)handoff.release();
    throw FatalError("waiting for the context thread failed: " + system_error_text(rc));
  }
  // An empty context means the body threw; it was already reported on the thread, so this only
  // ends start-up.
  if (!handoff->context) throw FatalError("failed to create the generated application context");
  return std::move(*handoff->context);
}
