/*
 * Passes each message to the handler in one shared slot, or to standard error while that slot is
 * empty.
 */
#include "base/error_box.h"

#include <cstdio>
#include <utility>

#include "base/handler_slot.h"

namespace ferret {
namespace {

HandlerSlot<const char*>& errorBox() {
  // Built on first use, so the slot is ready even for a call made during static initialisation.
  static HandlerSlot<const char*> slot;
  return slot;
}

void writeToStandardError(const char* text) {
  // fputs must not be given a null pointer.
  std::fputs(text ? text : "(null)", stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void showErrorBox(const char* text) {
  if (!errorBox().call(text))
    writeToStandardError(text);
}

ErrorBoxHandler setErrorBoxHandler(ErrorBoxHandler handler) {
  return errorBox().install(std::move(handler));
}

}  // namespace ferret
