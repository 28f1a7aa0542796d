/*
 * One flag, handedOver, ties the two directions together: giving the terminal up saves the
 * toolkit's modes, and taking it back puts those same modes in force, so a repeated call of either
 * does nothing. The exit hook goes through the same flag and thus leaves a terminal alone that the
 * user already has.
 */
#include "app/ui/terminal_handover.h"

#include <termios.h>

#include <cstdio>
#include <cstdlib>

#include <final/final.h>

namespace ferret {
namespace {

struct HandoverState {
  termios programModes{};
  bool handedOver = false;
  bool exitHookRegistered = false;
};

HandoverState& state() {
  // The terminal's modes are one per process, and the exit hook that restores
  // them (std::atexit) takes no argument: the state is the program's.
  static HandoverState handover;
  return handover;
}

// A capability the terminal lacks has a null string, which fputs must not get. The text lands in
// stdout's buffer, so callers flush it.
void putTermcap(finalcut::Termcap capability) {
  const char* sequence = finalcut::FTermcap::strings[static_cast<int>(capability)].string;
  if (sequence != nullptr)
    std::fputs(sequence, stdout);
}

void handOverAtExit() {
  if (!state().handedOver && finalcut::FApplication::getApplicationObject() != nullptr)
    handOverTerminal();
}

}  // namespace

void handOverTerminal() {
  HandoverState& handover = state();
  if (handover.handedOver)
    return;
  handover.handedOver = true;
  finalcut::FMouseControl::getInstance().disable();
  std::fflush(stdout);
  putTermcap(finalcut::Termcap::t_exit_ca_mode);
  putTermcap(finalcut::Termcap::t_keypad_local);
  putTermcap(finalcut::Termcap::t_cursor_normal);
  putTermcap(finalcut::Termcap::t_cursor_visible);
  std::fputs("\r\n", stdout);
  // The sequences must be out before the modes change below.
  std::fflush(stdout);
  // Read before restoreTTYsettings replaces them; takeBackTerminal needs exactly these.
  handover.programModes = finalcut::FTermios::getTTY();
  finalcut::FKeyboard::getInstance().setNonBlockingInput(false);
  finalcut::FTermios::restoreTTYsettings();
}

void takeBackTerminal() {
  HandoverState& handover = state();
  if (!handover.handedOver)
    return;
  handover.handedOver = false;
  finalcut::FTermios::setTTY(handover.programModes);
  finalcut::FKeyboard::getInstance().setNonBlockingInput(true);
  putTermcap(finalcut::Termcap::t_enter_ca_mode);
  putTermcap(finalcut::Termcap::t_keypad_xmit);
  std::fflush(stdout);
  finalcut::FMouseControl::getInstance().enable();
  auto output = finalcut::FVTerm::getFOutput();
  output->hideCursor(true);
  output->clearTerm();
  if (auto* app = finalcut::FApplication::getApplicationObject()) {
    // A redraw of the root leaves out plain (non-window) children such as
    // the desktop; every child is redrawn itself.
    app->redraw();
    for (finalcut::FObject* child : app->getChildren())
      if (child->isWidget())
        static_cast<finalcut::FWidget*>(child)->redraw();
    // The redraws fill the toolkit's virtual screen; these two calls bring it to the real one.
    app->putVTerm();
    app->updateTerminal();
  }
}

void restoreTerminalAtExit() {
  HandoverState& handover = state();
  // Without this guard the hook would run once for each registration.
  if (handover.exitHookRegistered)
    return;
  handover.exitHookRegistered = true;
  std::atexit(handOverAtExit);
}

}  // namespace ferret
