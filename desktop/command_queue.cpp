#include "desktop/command_queue.h"

#include <utility>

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

BroadcastHandler& broadcaster() {
  static BroadcastHandler handler;
  return handler;
}

}  // namespace

void broadcastCommand(Command command) {
  if (const BroadcastHandler& handler = broadcaster())
    handler(command);
}

BroadcastHandler setBroadcastHandler(BroadcastHandler handler) {
  return std::exchange(broadcaster(), std::move(handler));
}

}  // namespace ferret
