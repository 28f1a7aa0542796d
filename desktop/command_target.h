#pragma once
// What a window implements to receive commands.
//
// The application gives a command first to the window in front (or, while a
// modal dialog runs, to that dialog only); a window that is a CommandTarget
// handles it or declines. Broadcasts (cmRefreshSources, cmUpdateTitle) go to
// every window that is a CommandTarget.

#include "desktop/commands.h"

namespace ferret {

/// A window that handles commands of its own.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  /// Handles command; returns false to let the application handle it.
  virtual bool handleCommand(Command command) = 0;

  /// Whether the window agrees to command (cmQuit, cmClose) ending it; a
  /// modified editor asks here whether to save and may refuse.
  virtual bool valid(Command command) {
    (void)command;
    return true;
  }
};

/// Marks a window that Tile and Cascade may resize to its place (the editor
/// windows); the others keep their size.
class Tileable {
 public:
  virtual ~Tileable() = default;
};

}  // namespace ferret
