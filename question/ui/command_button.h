#pragma once
// A button that posts a command, by mouse, by Space or Enter while it has the
// focus, and by Alt and its marked letter.
//
// Alt and the letter press the button where the focus is, without moving the
// focus to the button: a list keeps the focus and its cursor line, so the
// command acts on what the user was looking at, and Enter goes on running the
// question.

#include <final/final.h>

#include "desktop/commands.h"

namespace ferret {

/// A button that posts command when pressed.
class TCommandButton final : public finalcut::FButton {
 public:
  TCommandButton(finalcut::FWidget* parent, Command command);

  Command command() const { return command_; }

 private:
  void onAccel(finalcut::FAccelEvent* event) override;

  Command command_;
};

}  // namespace ferret
