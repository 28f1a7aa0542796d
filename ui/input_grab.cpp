/*
 * Holds the single input grab in force and drains pending terminal input on request.
 */
#include "ui/input_grab.h"

#include <utility>

namespace ferret {
namespace {

InputGrab* installedGrab = nullptr;

}  // namespace

InputGrab* inputGrab() {
  return installedGrab;
}

InputGrab* setInputGrab(InputGrab* grab) {
  // The previous grab is handed back so that the caller can reinstall it afterwards.
  return std::exchange(installedGrab, grab);
}

void pumpTerminalInput() {
  auto& keyboard = finalcut::FKeyboard::getInstance();
  keyboard.escapeKeyHandling();
  keyboard.clearKeyBufferOnTimeout();
  if (keyboard.isKeyPressed(0))
    keyboard.fetchKeyCode();
  // Delivery follows the fetch, so keys read just now go out in the same call.
  keyboard.processQueuedInput();
  finalcut::FMouseControl::getInstance().processQueuedInput();
}

}  // namespace ferret
