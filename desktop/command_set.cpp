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
  // Read by the menu items and the status line from FINAL CUT's draw and
  // key callbacks, which reach no owner of their own: one set per program.
  static CommandSet set;
  return set;
}

}  // namespace ferret
