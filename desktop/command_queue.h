#pragma once
// The queue of commands waiting for the event loop.
//
// Menu items, status-line keys, key bindings and buttons post their command
// here; the application takes them one by one on its next pass through the
// event loop, also while a modal dialog runs, and routes each to the window
// in front or to its own handler. Posting never runs a command directly, so
// a command is never handled inside the callback of the widget that sent it.

#include <deque>
#include <functional>
#include <optional>

#include "desktop/commands.h"

namespace ferret {

/// Commands posted and not yet taken, oldest first.
class CommandQueue {
 public:
  void post(Command command) { pending_.push_back(command); }
  std::optional<Command> take();
  bool empty() const { return pending_.empty(); }
  void clear() { pending_.clear(); }

 private:
  std::deque<Command> pending_;
};

/// The program's one command queue.
CommandQueue& commandQueue();

/// commandQueue().post(command).
void postCommand(Command command);

/// Receives every broadcast command.
using BroadcastHandler = std::function<void(Command)>;

/// Sends command at once to every window on the desktop that is a
/// CommandTarget (cmRefreshSources after the catalogue changed); does
/// nothing until the application installed its handler.
void broadcastCommand(Command command);

/// Installs the broadcast handler and returns the previous one.
BroadcastHandler setBroadcastHandler(BroadcastHandler handler);

}  // namespace ferret
