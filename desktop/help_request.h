#pragma once
// Showing help from a loop that waits without the event loop.
//
// F1 normally reaches the application through the event loop. A transfer
// reads the terminal itself and sees F1 first; it calls showHelpNow, which
// opens the help window for the focused view at once and returns when the
// user has closed it. The application installs the handler; before that
// nothing happens.

#include <functional>

namespace ferret {

/// Shows help for the current help context, if a handler is installed.
void showHelpNow();

/// Installs the handler and returns the previous one.
std::function<void()> setHelpRequestHandler(std::function<void()> handler);

}  // namespace ferret
