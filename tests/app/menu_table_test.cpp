/*
 * Pins the menu bar and status line tables to expected values, then checks the functions that turn
 * them into something to show: titles, labels with aligned key names, the columns of status items
 * and the item found at a column. In both tables a null text marks an entry without a label: a
 * separator in a menu, a key binding that takes no room in the status line. Most values are
 * written out again here, so a change to a table needs the same change in its test.
 */
#include "app/menu_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ferret {
namespace {

// Returns the first item with this command, or null if there is none. Separators are passed over,
// so a command value stored in one cannot match.
const MenuItemEntry* findItem(Command command) {
  for (const MenuEntry& menu : menuBarTable())
    for (const MenuItemEntry& item : menu.items)
      if (item.text != nullptr && item.command == command)
        return &item;
  return nullptr;
}

TEST(MenuTable, MenuTitlesAndContextsInOrder) {
  const auto menus = menuBarTable();
  ASSERT_EQ(menus.size(), 6u);
  // Tildes enclose the hotkey part of a title. The first title is the single byte 0xF0, the
  // three-bar sign in code page 437.
  const char* titles[] = {"~\xF0~", "~F~ile", "~E~dit", "~Q~uestion", "S~o~urces", "~W~indows"};
  const HelpContext contexts[] = {3, 5, 0, 0, 0, 10};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    EXPECT_EQ(menuTitle(menus[i]), titles[i]) << i;
    EXPECT_EQ(menus[i].helpContext, contexts[i]) << i;
  }
}

// One expected menu item. An item without a shortcut has key code 0 and a null key name.
struct ItemCase {
  Command command;
  const char* text;
  KeyCode keyCode;
  const char* keyName;
  HelpContext context;
};

TEST(MenuTable, EveryItemAsTabled) {
  const ItemCase cases[] = {
      {212, "~A~bout...", 0, nullptr, 4},         {200, "~O~pen", 0x3D00, "F3", 6},
      {101, "~N~ew", 0, nullptr, 2},              {80, "~S~ave", 0x3C00, "F2", 0},
      {81, "S~a~ve as...", 0, nullptr, 0},        {102, "~C~hange dir...", 0, nullptr, 7},
      {103, "~D~OS shell", 0, nullptr, 8},        {1, "E~x~it", 0x2D00, "Alt-X", 0},
      {23, "~U~ndo", 0, nullptr, 0},              {20, "Cu~t~", 0x0700, "Shift-Del", 0},
      {21, "~C~opy", 0x0400, "Ctrl-Ins", 0},      {22, "~P~aste", 0x0500, "Shift-Ins", 0},
      {105, "~S~how clipboard", 0, nullptr, 0},   {24, "~C~lear", 0x0600, "Ctrl-Del", 0},
      {82, "~F~ind...", 0, nullptr, 0},           {83, "~R~eplace...", 0, nullptr, 0},
      {84, "~S~earch again", 0x260C, "Ctrl-L", 0},   {202, "~N~ew Question", 0x4100, "F7", 18},
      {203, "~O~pen Question", 0x4200, "F8", 21}, {214, "~E~dit a source", 0, nullptr, 0},
      {215, "~C~reate new source", 0, nullptr, 0}, {6, "~S~ize/move", 0x6200, "Ctrl-F5", 13},
      {5, "~Z~oom", 0x3F00, "F5", 14},            {25, "~T~ile", 0, nullptr, 15},
      {26, "C~a~scade", 0, nullptr, 16},          {7, "~N~ext", 0x4000, "F6", 11},
      {8, "~P~revious", 0x5900, "Shift-F6", 12},  {4, "~C~lose", 0x6A00, "Alt-F3", 17},
  };
  std::size_t items = 0;
  for (const MenuEntry& menu : menuBarTable())
    for (const MenuItemEntry& item : menu.items)
      items += item.text != nullptr;
  // The lookups below find an item that is gone or altered; the count finds one that was added to
  // the table without a case here.
  EXPECT_EQ(items, std::size(cases));
  for (const ItemCase& expected : cases) {
    const MenuItemEntry* item = findItem(expected.command);
    ASSERT_NE(item, nullptr) << expected.text;
    EXPECT_STREQ(item->text, expected.text);
    EXPECT_EQ(item->keyCode, expected.keyCode) << expected.text;
    // A null key name is compared as an empty string, since a std::string must not be built from a
    // null pointer.
    EXPECT_EQ(item->keyName == nullptr ? std::string() : item->keyName,
              expected.keyName == nullptr ? std::string() : expected.keyName);
    EXPECT_EQ(item->helpContext, expected.context) << expected.text;
  }
}

TEST(MenuTable, SeparatorsWhereTabled) {
  const auto menus = menuBarTable();
  // Draws a menu as one character per entry, 'x' for an item and '-' for a separator, so
  // "xxxx-xxx" is four items, a line and three more.
  auto separators = [](const MenuEntry& menu) {
    std::string shape;
    for (const MenuItemEntry& item : menu.items)
      shape += item.text == nullptr ? '-' : 'x';
    return shape;
  };
  EXPECT_EQ(separators(menus[1]), "xxxx-xxx");
  EXPECT_EQ(separators(menus[2]), "x-xxxx-x-xxx");
}

TEST(StatusLine, ItemsInDisplayOrder) {
  const auto items = statusLineTable();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].text, nullptr);
  EXPECT_EQ(items[0].keyCode, 0x4400);
  EXPECT_EQ(items[0].command, cmMenu);
  // These three arrays begin with the second table entry, because the first is checked above;
  // hence the index i - 1 in the loop.
  const char* texts[] = {"~F1~ Help", "~Alt-X~ Exit", "~Alt-F3~ Close", "~Alt-C~ Copy'n'Save", "~F4~/~Shift-F4~",
                         nullptr};
  const KeyCode keys[] = {0x3B00, 0x2D00, 0x6A00, 0x2E00, 0x3E00, 0x5700};
  const Command commands[] = {9, 1, 4, 211, cmNextMatch, cmPreviousMatch};
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (texts[i - 1] == nullptr)
      EXPECT_EQ(items[i].text, nullptr);
    else
      EXPECT_STREQ(items[i].text, texts[i - 1]);
    EXPECT_EQ(items[i].keyCode, keys[i - 1]);
    EXPECT_EQ(items[i].command, commands[i - 1]);
    // The moves between lit words show only while a window with lit words has the focus.
    EXPECT_EQ(items[i].whileEnabled, i == 5) << i;
  }
}

TEST(StatusLine, TheMovesBetweenLitWordsShowOnlyWhileEnabled) {
  const auto table = statusLineTable();
  // Enables just the two match commands, as if a window with lit words had the focus.
  const CommandEnabled lit = [](Command command) { return command == cmNextMatch || command == cmPreviousMatch; };
  const auto spans = statusItemSpans(table, 80, lit);
  ASSERT_EQ(spans.size(), 5u);
  // ... " Alt-C Copy'n'Save " " F4/Shift-F4 ", clear of the free-memory
  // display in the last twelve columns.
  EXPECT_EQ(spans[4].item, 5u);
  // The item follows directly on the one before it, 35 + 19 = 54. Its 11 visible characters and a
  // blank on each side make 13, so it ends before column 67, and the last twelve columns start at
  // 68.
  EXPECT_EQ(spans[4].column, 54u);
  EXPECT_EQ(spans[4].width, 13u);
  EXPECT_EQ(statusItemAt(table, 80, 60, lit), 5);
  EXPECT_EQ(statusItemAt(table, 80, 60, [](Command) { return false; }), -1);
  // Without a predicate the items marked whileEnabled are left out.
  EXPECT_EQ(statusItemSpans(table, 80).size(), 4u);
}

TEST(StatusLine, SpansAndHitTesting) {
  const auto spans = statusItemSpans(statusLineTable(), 80);
  ASSERT_EQ(spans.size(), 4u);
  // " F1 Help " " Alt-X Exit " " Alt-F3 Close " " Alt-C Copy'n'Save "
  EXPECT_EQ(spans[0].column, 0u);
  // Seven visible characters and a blank on each side. The same sum gives the later columns: 9 +
  // 12 = 21 and 21 + 14 = 35.
  EXPECT_EQ(spans[0].width, 9u);
  EXPECT_EQ(spans[1].column, 9u);
  EXPECT_EQ(spans[2].column, 21u);
  EXPECT_EQ(spans[3].column, 35u);
  EXPECT_EQ(spans[3].width, 19u);
  // The result is an index into the table, not into the spans: entry 0 has no text, so the first
  // item shown is 1.
  EXPECT_EQ(statusItemAt(statusLineTable(), 80, 0), 1);
  EXPECT_EQ(statusItemAt(statusLineTable(), 80, 9), 2);
  // The last column of the fourth item, 35 + 19 - 1; the next one hits nothing.
  EXPECT_EQ(statusItemAt(statusLineTable(), 80, 53), 4);
  EXPECT_EQ(statusItemAt(statusLineTable(), 80, 54), -1);
  // On a narrow screen the items that do not fit are not shown nor hit.
  EXPECT_EQ(statusItemSpans(statusLineTable(), 30).size(), 2u);
  // The third item would cover columns 21 to 34, too far for a width of 30, so it is dropped whole
  // and column 25 is empty.
  EXPECT_EQ(statusItemAt(statusLineTable(), 30, 25), -1);
}

TEST(MenuText, HotkeyMarkupAndLengths) {
  // The opening tilde becomes '&' and the closing one goes. A literal '&' must be doubled, or it
  // would be read as a hotkey mark.
  EXPECT_EQ(hotkeyMarkup("~F~ile"), "&File");
  EXPECT_EQ(hotkeyMarkup("S~o~urces"), "S&ources");
  EXPECT_EQ(hotkeyMarkup("~Alt-X~ Exit"), "&Alt-X Exit");
  EXPECT_EQ(hotkeyMarkup("Copy & Paste"), "Copy && Paste");
  EXPECT_EQ(visibleLength("~Alt-F3~ Close"), 12u);
  EXPECT_EQ(systemMenuTitle(), std::string("~\xF0~"));
}

TEST(MenuText, KeyNamesAlignInOneColumn) {
  const MenuEntry& file = menuBarTable()[1];
  const std::size_t width = menuLabelWidth(file.items);
  // The longest text sets the width, 13. The widest item with a key, Exit with two blanks and
  // Alt-X, needs just 11.
  EXPECT_EQ(width, std::string("Change dir...").size());
  std::set<std::size_t> lengths;
  for (const MenuItemEntry& item : file.items) {
    if (item.text == nullptr || item.keyName == nullptr)
      continue;
    const std::string label = menuItemLabel(item, width);
    lengths.insert(label.size() - 1);  // less the '&'
    EXPECT_TRUE(label.ends_with(item.keyName)) << label;
  }
  // A set with one member means that every label with a key name ends in the same column.
  EXPECT_EQ(lengths, std::set<std::size_t>{width});
  // Open and F3 take 6 of the 13 columns, which leaves 7 blanks; the '&' is not counted because it
  // does not show.
  EXPECT_EQ(menuItemLabel(file.items[0], width), "&Open" + std::string(width - 6, ' ') + "F3");
  EXPECT_EQ(menuItemLabel(file.items[1], width), "&New");
  EXPECT_EQ(menuItemLabel(file.items[4], width), "");
  // A column too narrow still leaves two blanks before the key name.
  EXPECT_EQ(menuItemLabel(file.items[0], 3), "&Open  F3");
}

}  // namespace
}  // namespace ferret
