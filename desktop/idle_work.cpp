/*
 * Holds the single idle handler in a function-local static, constructed on first use.
 */
#include "desktop/idle_work.h"

namespace ferret {

HandlerSlot<>& idleWork() {
  static HandlerSlot<> slot;
  return slot;
}

}  // namespace ferret
