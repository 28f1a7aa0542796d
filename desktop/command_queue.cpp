#include "desktop/command_queue.h"

#include <utility>

#include "base/handler_slot.h"

namespace ferret {

std::optional<Command> CommandQueue::take() {
  if (pending_.empty())
    return std::nullopt;
  const Command command = pending_.front();
  pending_.pop_front();
  return command;
}

CommandQueue& commandQueue() {
  // Button, list and input-line callbacks of FINAL CUT carry no pointer to
  // the application: they post their commands here, and the application's
  // loop takes them.
  static CommandQueue queue;
  return queue;
}

void postCommand(Command command) {
  commandQueue().post(command);
}

namespace {

HandlerSlot<Command>& broadcaster() {
  static HandlerSlot<Command> slot;
  return slot;
}

}  // namespace

void broadcastCommand(Command command) {
  broadcaster().call(command);
}

BroadcastHandler setBroadcastHandler(BroadcastHandler handler) {
  return broadcaster().install(std::move(handler));
}

}  // namespace ferret
