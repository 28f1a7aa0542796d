/*
 * Takes the terminal's input during a run by making itself the input grab while it pumps; the grab
 * callbacks only set flags, on which stopRequested then acts.
 */
#include "question/ui/run_input_watch.h"

#include "desktop/help_request.h"
#include "desktop/idle_work.h"

namespace ferret {

bool RunInputWatch::stopRequested() {
  sawInput_ = false;
  helpWanted_ = false;
  InputGrab* previous = setInputGrab(this);
  pumpTerminalInput();
  setInputGrab(previous);
  // The previous grab is back by now, so the help window's keys are not swallowed here.
  if (helpWanted_ && !stop_)
    helpRequest().call();
  if (!sawInput_)
    idleWork().call();
  return stop_;
}

bool RunInputWatch::grabKey(finalcut::FKey key) {
  sawInput_ = true;
  if (key == finalcut::FKey::Escape || key == finalcut::FKey::Escape_mintty)
    stop_ = true;
  else if (key == finalcut::FKey::F1)
    helpWanted_ = true;
  return true;
}

bool RunInputWatch::grabMouse(const finalcut::FMouseData& event) {
  sawInput_ = true;
  if (event.isLeftButtonPressed())
    stop_ = true;
  return true;
}

}  // namespace ferret
