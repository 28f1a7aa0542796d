#include "desktop/idle_work.h"

#include "base/handler_slot.h"

namespace ferret {
namespace {

HandlerSlot<>& idleWork() {
  static HandlerSlot<> slot;
  return slot;
}

}  // namespace

void runIdleWork() {
  idleWork().call();
}

std::function<void()> setIdleWorkHandler(std::function<void()> handler) {
  return idleWork().install(std::move(handler));
}

}  // namespace ferret
