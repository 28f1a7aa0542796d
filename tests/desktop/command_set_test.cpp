/*
 * Checks that a CommandSet starts with its commands enabled and that changeCount rises once per
 * command whose state really changes, not once per call. The numbers and order of the editor
 * commands are pinned too.
 */
#include "desktop/command_set.h"

#include <gtest/gtest.h>

namespace ferret {
namespace {

TEST(CommandSet, AllEnabledAtFirstAndChangesCounted) {
  CommandSet set;
  EXPECT_TRUE(set.enabled(0));
  EXPECT_TRUE(set.enabled(65535));
  EXPECT_EQ(set.changeCount(), 0u);
  set.disable(kEditorCommands);
  for (Command command : kEditorCommands)
    EXPECT_FALSE(set.enabled(command)) << command;
  EXPECT_TRUE(set.enabled(cmTile));
  EXPECT_EQ(set.changeCount(), std::size(kEditorCommands));
  set.disable(cmSave);  // no change of state
  EXPECT_EQ(set.changeCount(), std::size(kEditorCommands));
  set.enable(cmSave);
  EXPECT_TRUE(set.enabled(cmSave));
  EXPECT_EQ(set.changeCount(), std::size(kEditorCommands) + 1);
}

TEST(CommandSet, EditorCommandsAreTheTenTabled) {
  const Command expected[] = {80, 81, 20, 21, 22, 24, 23, 82, 83, 84};
  // Fatal, because the loop indexes both arrays by the length of expected.
  ASSERT_EQ(std::size(kEditorCommands), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(kEditorCommands[i], expected[i]);
}

}  // namespace
}  // namespace ferret
