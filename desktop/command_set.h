#pragma once
// The set of enabled commands.
//
// Every command starts enabled. Menu items and status-line keys of a
// disabled command are greyed out and send nothing; the application looks at
// changeCount on every idle cycle and updates the menus when it moved.

#include <bitset>
#include <cstdint>
#include <span>

#include "desktop/commands.h"

namespace ferret {

/// Which of the 65536 commands are enabled.
class CommandSet {
 public:
  CommandSet();

  bool enabled(Command command) const { return !disabled_[command]; }
  void enable(Command command) { set(command, true); }
  void disable(Command command) { set(command, false); }
  void enable(std::span<const Command> commands);
  void disable(std::span<const Command> commands);
  /// Enables or disables one command.
  void set(Command command, bool enable);

  /// Grows by one with every change of state; unchanged by repeated requests.
  std::uint64_t changeCount() const { return changes_; }

 private:
  std::bitset<65536> disabled_;
  std::uint64_t changes_ = 0;
};

/// The program's one command set.
CommandSet& commandSet();

}  // namespace ferret
