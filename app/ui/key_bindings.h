#pragma once
// The program's PC key codes mapped onto FINAL CUT keys.
//
// Terminals report function keys with modifiers as higher function keys:
// xterm and its kin (tmux, screen, most UTF-8 terminals) send Shift-F6 as
// F18 and Ctrl-F5 as F29; the Linux console sends Shift-F6 as F16 and has no
// Ctrl-F5. Alt and a letter arrives as the Meta key.

#include <vector>

#include <final/final.h>

#include "app/menu_table.h"

namespace ferret {

/// The FINAL CUT keys that stand for keyCode; empty for kbNoKey.
std::vector<finalcut::FKey> finalCutKeys(KeyCode keyCode, bool linuxConsole);

/// Whether TERM names the Linux console.
bool isLinuxConsole();

/// What a key press does: the command of a status-line key or a menu item.
struct KeyBinding {
  finalcut::FKey key;
  Command command;
  bool statusLine;  // status-line keys work also in modal dialogs and menus
};

/// The bindings of the status line, then of the menu items.
std::vector<KeyBinding> keyBindings(bool linuxConsole);

}  // namespace ferret
