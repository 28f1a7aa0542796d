/*
 * Keeps one process-wide handler slot, built on first call and shared by reference.
 */
#include "desktop/help_request.h"

namespace ferret {

HandlerSlot<>& helpRequest() {
  static HandlerSlot<> slot;
  return slot;
}

}  // namespace ferret
