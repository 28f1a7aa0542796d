#include "desktop/help_request.h"

#include "base/handler_slot.h"

namespace ferret {
namespace {

HandlerSlot<>& helpRequest() {
  static HandlerSlot<> slot;
  return slot;
}

}  // namespace

void showHelpNow() {
  helpRequest().call();
}

std::function<void()> setHelpRequestHandler(std::function<void()> handler) {
  return helpRequest().install(std::move(handler));
}

}  // namespace ferret
