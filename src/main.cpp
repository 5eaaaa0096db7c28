/*
 * The process entry forwards to native_entry.
 */
#include "src/run_application.hpp"

int main(int argc, char** argv) { return native_entry(argc, argv); }
