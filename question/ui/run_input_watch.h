#pragma once
// Reading the terminal while a run of a question waits on the network.
//
// The run keeps control inside the Run command; between its waits it asks
// stopRequested(), which reads what the terminal sent since the last call
// ahead of every widget (an InputGrab, as the status dialog does):
//   - Esc or a press of the left mouse button anywhere asks to stop the run;
//   - F1 opens the help window, and the run goes on once it is closed;
//   - every other key and mouse event is swallowed.
// When nothing arrived, the application's idle work runs, so the clock and
// the other gadgets keep moving while the network is slow.

#include <final/final.h>

#include "ui/input_grab.h"

namespace ferret {

/// The question window's watch on the user's input during a run.
class RunInputWatch final : private InputGrab {
 public:
  /// Starts a run: no stop asked yet.
  void reset() { stop_ = false; }
  /// Reads the terminal (see the top); true once the user asked to stop.
  bool stopRequested();

 private:
  bool grabKey(finalcut::FKey key) override;
  bool grabMouse(const finalcut::FMouseData& event) override;

  bool stop_ = false;
  bool sawInput_ = false;
  bool helpWanted_ = false;
};

}  // namespace ferret
