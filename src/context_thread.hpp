// The context is built on a thread of its own with a deep stack; the asset
// table is moved in and the context moved back out through the join.
#pragma once

#include <cstddef>
#include <functional>

#include "shell/core/config.hpp"

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;
inline constexpr const char* kContextThreadName = "app-context";  // at most 15 characters

// Body of the context thread: build_application_context with the table.
shell::Context context_thread_body(shell::AssetTable assets);

using ContextBody = std::function<shell::Context(shell::AssetTable)>;

// Creates the named thread, runs `body` on it and joins it. Throws FatalError
// when the thread cannot be created or joined, or when `body` failed (which
// the thread reports itself first).
shell::Context build_context_on_thread(shell::AssetTable assets,
                                       const ContextBody& body = context_thread_body,
                                       std::size_t stack_size = kContextStackSize);
