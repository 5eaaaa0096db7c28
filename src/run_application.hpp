// The process entry and the start-up sequence of the application.
#pragma once

// Hands `app_main` to the start routine; the arguments are not read.
int native_entry(int argc, char** argv);

void app_main();

// Returns when the event loop ends; throws FatalError when start-up fails.
void run_application();
