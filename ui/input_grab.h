#pragma once
// Taking all input for a while, ahead of every widget and key binding.
//
// A transfer runs inside a command and reads the terminal itself between
// blocks of data; while it does, no widget may react to what the user
// types or clicks. The status dialog installs an InputGrab for that time:
// the application's input filter gives it every key press and mouse event
// first, and what it consumes reaches nothing else.

#include <final/final.h>

namespace ferret {

/// Sees input before anything else while installed.
class InputGrab {
 public:
  virtual ~InputGrab() = default;
  /// Returns true to consume key.
  virtual bool grabKey(finalcut::FKey key) = 0;
  /// Returns true to consume the mouse event (right and middle buttons
  /// never get here: the filter drops them first).
  virtual bool grabMouse(const finalcut::FMouseData& event) = 0;
};

/// The grab in force, or null.
InputGrab* inputGrab();

/// Installs grab (null: none) and returns the previous one. Not owned.
InputGrab* setInputGrab(InputGrab* grab);

/// Reads what the terminal has sent, without waiting, and delivers it
/// through the input filter as the event loop would.
void pumpTerminalInput();

}  // namespace ferret
