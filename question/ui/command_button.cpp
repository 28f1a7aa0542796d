/*
 * Posts the button's command from two places: the clicked signal and the accelerator event, which
 * does not go through that signal.
 */
#include "question/ui/command_button.h"

#include "desktop/command_queue.h"
#include "ui/signal_names.h"

namespace ferret {

TCommandButton::TCommandButton(finalcut::FWidget* parent, Command command) : FButton(parent), command_(command) {
  addCallback(signal::kClicked, [this] { postCommand(command_); });
}

void TCommandButton::onAccel(finalcut::FAccelEvent* event) {
  // The event stays unaccepted when the button is disabled.
  if (!isEnabled())
    return;
  postCommand(command_);
  event->accept();
}

}  // namespace ferret
