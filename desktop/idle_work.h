#pragma once
// The application's idle work, for loops that wait without the event loop.
//
// A document retrieval polls for input between blocks instead of returning
// to the event loop; when it finds no input it calls idleWork().call() so
// that the clock and the free-memory display keep moving. The application
// installs the handler; before that (and in the command-line tools) nothing
// runs.

#include "base/handler_slot.h"

namespace ferret {

/// The program's one idle work handler.
HandlerSlot<>& idleWork();

}  // namespace ferret
