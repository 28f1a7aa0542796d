#include "desktop/command_set.h"

namespace ferret {

CommandSet::CommandSet() = default;

void CommandSet::enable(std::span<const Command> commands) {
  for (Command command : commands)
    enable(command);
}

void CommandSet::disable(std::span<const Command> commands) {
  for (Command command : commands)
    disable(command);
}

void CommandSet::set(Command command, bool enable) {
  if (enabled(command) == enable)
    return;
  disabled_[command] = !enable;
  ++changes_;
}

CommandSet& commandSet() {
  static CommandSet set;
  return set;
}

}  // namespace ferret
