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
