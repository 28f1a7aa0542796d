// The PC key codes of the tables mapped onto FINAL CUT keys.

// GoogleTest first: the toolkit's headers define names that <sys/wait.h> uses.
#include <gtest/gtest.h>

#include "app/ui/key_bindings.h"

namespace ferret {
namespace {

using finalcut::FKey;

// Separators and items without a shortcut are skipped: text is null for the first, keyCode is
// kbNoKey for the second. The last check shows why kbNoKey has to be left out of the loops: it
// maps to an empty list.
TEST(KeyBindings, EveryTabledKeyCodeHasAKey) {
  for (const MenuEntry& menu : menuBarTable()) {
    for (const MenuItemEntry& item : menu.items) {
      if (item.text != nullptr && item.keyCode != kbNoKey) {
        EXPECT_FALSE(finalCutKeys(item.keyCode, false).empty()) << item.text;
      }
    }
  }
  for (const StatusItemEntry& item : statusLineTable())
    EXPECT_FALSE(finalCutKeys(item.keyCode, false).empty()) << item.keyCode;
  EXPECT_TRUE(finalCutKeys(kbNoKey, false).empty());
}

// The second argument picks how shifted function keys are numbered. With false, Shift adds 12, so
// Shift-F6 is F18 and Shift-F4 is F16; with true it adds 10, giving F16 and F14. F16 therefore
// means a different key in each mode. Ctrl adds 24 (F5 to F29) and Alt 48 (F3 to F51).
TEST(KeyBindings, ModifiedFunctionKeysDependOnTheTerminal) {
  EXPECT_EQ(finalCutKeys(kbShiftF6, false), std::vector<FKey>{FKey::F18});
  EXPECT_EQ(finalCutKeys(kbShiftF6, true), std::vector<FKey>{FKey::F16});
  EXPECT_EQ(finalCutKeys(kbShiftF4, false), std::vector<FKey>{FKey::F16});
  EXPECT_EQ(finalCutKeys(kbShiftF4, true), std::vector<FKey>{FKey::F14});
  EXPECT_EQ(finalCutKeys(kbF4, false), std::vector<FKey>{FKey::F4});
  EXPECT_EQ(finalCutKeys(kbCtrlF5, false), std::vector<FKey>{FKey::F29});
  // One code may yield several keys, and their order is compared too. The extra parentheses keep
  // the macro from splitting the braces at the comma.
  EXPECT_EQ(finalCutKeys(kbAltF3, false), (std::vector<FKey>{FKey::Meta_f3, FKey::F51}));
  EXPECT_EQ(finalCutKeys(kbShiftDel, false), std::vector<FKey>{FKey::Shift_del_char});
}

TEST(KeyBindings, StatusLineKeysFirstEveryBindingOnce) {
  const auto bindings = keyBindings(false);
  ASSERT_FALSE(bindings.empty());
  EXPECT_EQ(bindings.front().key, FKey::F10);
  EXPECT_EQ(bindings.front().command, cmMenu);
  EXPECT_TRUE(bindings.front().statusLine);
  // Returns the first match, so an earlier binding wins over a later one for the same key;
  // Command{0} stands for no binding.
  auto commandOf = [&](FKey key) {
    for (const KeyBinding& binding : bindings)
      if (binding.key == key)
        return binding.command;
    return Command{0};
  };
  EXPECT_EQ(commandOf(FKey::F1), cmHelp);
  EXPECT_EQ(commandOf(FKey::Meta_x), cmQuit);
  EXPECT_EQ(commandOf(FKey::Meta_f3), cmClose);  // the status line's, before the Windows menu's
  EXPECT_EQ(commandOf(FKey::Meta_c), cmCopyAndSave);
  EXPECT_EQ(commandOf(FKey::F3), cmOpenFile);
  EXPECT_EQ(commandOf(FKey::F7), cmNewQuestion);
  EXPECT_EQ(commandOf(FKey::F8), cmOpenQuestion);
  EXPECT_EQ(commandOf(FKey::Ctrl_insert), cmCopy);
  EXPECT_EQ(commandOf(FKey::F18), cmPrev);
}

}  // namespace
}  // namespace ferret
