#pragma once
// The application's idle work, for loops that wait without the event loop.
//
// A document retrieval polls for input between blocks instead of returning
// to the event loop; when it finds no input it calls runIdleWork so that the
// clock and the free-memory display keep moving. The application installs
// the handler; before that (and in the command-line tools) nothing runs.

#include <functional>

namespace ferret {

/// Runs the installed idle work, if any.
void runIdleWork();

/// Installs the idle work and returns the previous one.
std::function<void()> setIdleWorkHandler(std::function<void()> handler);

}  // namespace ferret
