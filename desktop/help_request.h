#pragma once
// Showing help from a loop that waits without the event loop.
//
// F1 normally reaches the application through the event loop. A transfer
// reads the terminal itself and sees F1 first; it calls helpRequest().call(),
// which opens the help window for the focused view at once and returns when
// the user has closed it. The application installs the handler; before that
// nothing happens.

#include "base/handler_slot.h"

namespace ferret {

/// The program's one handler that shows help for the current help context.
HandlerSlot<>& helpRequest();

}  // namespace ferret
