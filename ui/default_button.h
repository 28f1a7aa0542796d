#pragma once
// Enter presses a dialog's default button.
//
// In the program's dialogs Enter means "OK" wherever the focus is: an input
// line sends it through its own activate signal, a list uses Enter for its
// own choice, and a check box or radio button, which the toolkit would
// toggle, leaves toggling to Space. pressDefaultButton serves the last case
// and is called for Enter before any widget sees the key.

#include <final/final.h>

namespace ferret {

/// If focus is a check box or radio button in a modal dialog with a default
/// button (TModalDialog::setDefaultButton), presses that button and returns true.
bool pressDefaultButton(finalcut::FWidget* focus);

}  // namespace ferret
