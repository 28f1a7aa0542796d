/*
 * Turns the key codes of the status-line and menu tables into toolkit keys and pairs each key with
 * its item's command. keyBindings walks both tables and calls finalCutKeys for the items, so one
 * code may give no, one or two bindings. isLinuxConsole reads from TERM the kind of terminal,
 * which the other two take as a flag.
 */
#include "app/ui/key_bindings.h"

#include <cstdlib>
#include <string_view>

namespace ferret {

using finalcut::FKey;

std::vector<FKey> finalCutKeys(KeyCode keyCode, bool linuxConsole) {
  switch (keyCode) {
    case kbCtrlIns: return {FKey::Ctrl_insert};
    case kbShiftIns: return {FKey::Shift_insert};
    case kbCtrlDel: return {FKey::Ctrl_del_char};
    case kbShiftDel: return {FKey::Shift_del_char};
    case kbCtrlL: return {FKey::Ctrl_l};
    case kbAltX: return {FKey::Meta_x, FKey::Meta_X};
    case kbAltC: return {FKey::Meta_c, FKey::Meta_C};
    case kbF1: return {FKey::F1};
    case kbF2: return {FKey::F2};
    case kbF3: return {FKey::F3};
    case kbF4: return {FKey::F4};
    case kbF5: return {FKey::F5};
    case kbF6: return {FKey::F6};
    case kbF7: return {FKey::F7};
    case kbF8: return {FKey::F8};
    case kbF10: return {FKey::F10};
    // The xterm family adds 12 to the key number and the Linux console 10. F16 is therefore
    // Shift-F4 on the one and Shift-F6 on the other, and a wrong flag would run the wrong command.
    case kbShiftF4: return {linuxConsole ? FKey::F14 : FKey::F16};
    case kbShiftF6: return {linuxConsole ? FKey::F16 : FKey::F18};
    case kbCtrlF5: return {FKey::F29};
    // xterm-like terminal descriptions (xterm-256color, tmux-256color) name
    // Alt-F3 as their function key 51, which the toolkit reports as F51;
    // others (screen) leave it to the toolkit's own Meta+F3.
    case kbAltF3: return {FKey::Meta_f3, FKey::F51};
    // A code without a case gives its item no binding, so a new shortcut in the tables needs a
    // case here too.
    default: return {};
  }
}

bool isLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term).starts_with("linux");
}

std::vector<KeyBinding> keyBindings(bool linuxConsole) {
  std::vector<KeyBinding> bindings;
  for (const StatusItemEntry& item : statusLineTable())
    for (FKey key : finalCutKeys(item.keyCode, linuxConsole))
      bindings.push_back({key, item.command, true});
  for (const MenuEntry& menu : menuBarTable())
    for (const MenuItemEntry& item : menu.items)
      if (item.text != nullptr)
        for (FKey key : finalCutKeys(item.keyCode, linuxConsole))
          bindings.push_back({key, item.command, false});
  return bindings;
}

}  // namespace ferret
