#pragma once
// The one way the program shows an error to the user.
//
// The text UI installs a handler that shows the framework's error box with an
// OK button and waits until it is dismissed; until one is installed (and in
// the command-line tools) the text goes to standard error, one message per
// line.

#include <functional>

namespace ferret {

/// Receives every text passed to showErrorBox.
using ErrorBoxHandler = std::function<void(const char* text)>;

/// Shows text to the user and returns once it has been acknowledged.
void showErrorBox(const char* text);

/// Installs handler in place of the current one and returns the previous one.
/// An empty handler restores the standard-error default.
ErrorBoxHandler setErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace ferret
