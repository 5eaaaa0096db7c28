/*
 * Routes one parsed call and hands its response to `answer`. A refusal is answered synchronously,
 * while a dispatched request's response is posted back to the main thread before `answer` runs.
 */
#include "shell/webkit/answer_on_main.hpp"

#include "shell/webkit/main_thread.hpp"

namespace shell::gtk {

void route_and_answer(Router& router, ipc::Parsed parsed, std::function<void(Response)> answer) {
  if (auto* refusal = std::get_if<Response>(&parsed)) return answer(std::move(*refusal));
  router.dispatch(std::move(std::get<Request>(parsed)), [answer = std::move(answer)](
                                                            Response response) mutable {
    // Both values are moved into the posted task, so `answer` runs, and is destroyed, on the main
    // thread rather than on the worker.
    post_to_main([answer = std::move(answer), response = std::move(response)]() mutable {
      answer(std::move(response));
    });
  });
}

}  // namespace shell::gtk
