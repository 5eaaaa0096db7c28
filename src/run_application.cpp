/*
 * Runs the start-up sequence: the builder with GTK backends, the context built on its own thread,
 * then the event loop.
 */
#include "src/run_application.hpp"

#include "shell/webkit/gtk_backends.hpp"
#include "src/app_builder.hpp"
#include "src/context_thread.hpp"
#include "src/fatal.hpp"

int native_entry(int argc, char** argv) {
  // The program reads no command line; argv does not even reach GTK.
  (void)argc;
  (void)argv;
  return start_routine(app_main);
}

void app_main() { run_application(); }

void run_application() {
  shell::Builder builder = app_builder(shell::gtk_dialog_backend(), shell::gtk_opener_backend());
  shell::Context context = build_context_on_thread(shell::embedded_assets());
  const std::string error = builder.run(std::move(context));
  // The builder reports failure as a non-empty text, which is turned into a FatalError for
  // start_routine.
  if (!error.empty()) throw FatalError("error while running the application: " + error);
}
