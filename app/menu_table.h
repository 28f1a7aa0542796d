#pragma once
// The menu bar and the status line as data.
//
// Texts are written as the program's documents give them: the hotkey letter
// between tildes ("~F~ile"), 8-bit characters in the PC character set (the
// system menu's title is character 240, the triple bar). Key codes are the
// traditional 16-bit PC codes (scan code in the high byte); the user
// interface maps them onto its own keys. The helpers below turn a table text
// into the toolkit's form: "&" in front of the hotkey letter, key names
// aligned in a column.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/commands.h"
#include "desktop/help_contexts.h"
#include "desktop/hotkey_text.h"

namespace ferret {

/// A 16-bit PC key code: the scan code in the high byte for function and Alt keys.
using KeyCode = std::uint16_t;

inline constexpr KeyCode kbNoKey = 0x0000;
inline constexpr KeyCode kbCtrlIns = 0x0400;
inline constexpr KeyCode kbShiftIns = 0x0500;
inline constexpr KeyCode kbCtrlDel = 0x0600;
inline constexpr KeyCode kbCtrlL = 0x260C;
inline constexpr KeyCode kbShiftDel = 0x0700;
inline constexpr KeyCode kbAltX = 0x2D00;
inline constexpr KeyCode kbAltC = 0x2E00;
inline constexpr KeyCode kbF1 = 0x3B00;
inline constexpr KeyCode kbF2 = 0x3C00;
inline constexpr KeyCode kbF3 = 0x3D00;
inline constexpr KeyCode kbF4 = 0x3E00;
inline constexpr KeyCode kbF5 = 0x3F00;
inline constexpr KeyCode kbF6 = 0x4000;
inline constexpr KeyCode kbF7 = 0x4100;
inline constexpr KeyCode kbF8 = 0x4200;
inline constexpr KeyCode kbF10 = 0x4400;
inline constexpr KeyCode kbShiftF4 = 0x5700;
inline constexpr KeyCode kbShiftF6 = 0x5900;
inline constexpr KeyCode kbCtrlF5 = 0x6200;
inline constexpr KeyCode kbAltF3 = 0x6A00;

/// The character that titles the system menu (PC character set: the triple bar).
inline constexpr char kSystemMenuCharacter = static_cast<char>(240);

/// One entry of a pull-down menu; a null text is a separator line.
struct MenuItemEntry {
  const char* text;
  Command command;
  KeyCode keyCode;
  const char* keyName;  // shown at the right; null for none
  HelpContext helpContext;
};

/// One pull-down menu of the menu bar.
struct MenuEntry {
  const char* title;  // null for the system menu (see systemMenuTitle)
  HelpContext helpContext;
  std::span<const MenuItemEntry> items;
};

/// One item of the status line; a null text is a key binding that shows nothing.
struct StatusItemEntry {
  const char* text;
  KeyCode keyCode;
  Command command;
  bool whileEnabled;  // shown only while its command is enabled
};

/// Whether a command is enabled, for the items shown only while theirs is.
using CommandEnabled = std::function<bool(Command)>;

/// The menus of the menu bar, left to right.
std::span<const MenuEntry> menuBarTable();

/// The items of the status line, in display order.
std::span<const StatusItemEntry> statusLineTable();

/// The system menu's title: character 240 formatted with "~%c~".
std::string systemMenuTitle();

/// The title of a menu in the table's form (tildes).
std::string menuTitle(const MenuEntry& menu);

/// Width of a menu's label column: the widest text, plus two blanks and the
/// key name where an item has one.
std::size_t menuLabelWidth(std::span<const MenuItemEntry> items);

/// An item's label in toolkit form, its key name right-aligned in a column of
/// width columns: "&Open" + blanks + "F3". Separators give an empty text.
std::string menuItemLabel(const MenuItemEntry& item, std::size_t width);

/// Where one status-line item is drawn.
struct StatusItemSpan {
  std::size_t item;    // index into the table
  std::size_t column;  // 0-based start of the item's first blank
  std::size_t width;   // the text plus one blank on each side
};

/// The spans of the items of table that show a text, in order, each item
/// " text " directly after the previous one. Items that would not fit within
/// screenWidth columns are left out, and so are the items shown only while
/// their command is enabled unless enabled says it is (none without enabled).
std::vector<StatusItemSpan> statusItemSpans(std::span<const StatusItemEntry> table, std::size_t screenWidth,
                                            const CommandEnabled& enabled = nullptr);

/// The item whose span holds column (0-based), or -1.
int statusItemAt(std::span<const StatusItemEntry> table, std::size_t screenWidth, std::size_t column,
                 const CommandEnabled& enabled = nullptr);

}  // namespace ferret
