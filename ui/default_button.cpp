/*
 * Redirects a key meant for a toggle button to the default button of the dialog around it.
 */
#include "ui/default_button.h"

#include "ui/modal_dialog.h"
#include "ui/signal_names.h"

namespace ferret {

bool pressDefaultButton(finalcut::FWidget* focus) {
  if (dynamic_cast<finalcut::FToggleButton*>(focus) == nullptr)
    return false;
  const auto* dialog = dynamic_cast<const TModalDialog*>(finalcut::FWindow::getWindowWidget(focus));
  finalcut::FButton* button = dialog != nullptr ? dialog->defaultButton() : nullptr;
  if (button == nullptr || !button->isEnabled())
    return false;
  // Emitting the click signal runs the same callbacks as a click; a disabled button never gets
  // here.
  button->emitCallback(signal::kClicked);
  return true;
}

}  // namespace ferret
