#include "base/handler_slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/error_box.h"

namespace ferret {
namespace {

TEST(HandlerSlotTest, CallsTheInstalledHandlerAndGivesBackTheOneItReplaces) {
  HandlerSlot<const std::string&, int> slot;
  EXPECT_FALSE(slot.call("nobody listens", 0));
  std::vector<std::string> heard;
  EXPECT_FALSE(
      slot.install([&](const std::string& text, int n) { heard.push_back("first " + text + std::to_string(n)); }));
  EXPECT_TRUE(slot.call("a", 1));
  auto first =
      slot.install([&](const std::string& text, int n) { heard.push_back("second " + text + std::to_string(n)); });
  EXPECT_TRUE(slot.call("b", 2));
  ASSERT_TRUE(first);
  first("c", 3);  // the one given back still works
  EXPECT_EQ(heard, (std::vector<std::string>{"first a1", "second b2", "first c3"}));
  slot.install(nullptr);
  EXPECT_FALSE(slot.call("d", 4));
  EXPECT_EQ(heard.size(), 3u);
}

// A handler that puts another in its place while it runs (a dialog that
// installs its own error box, say) keeps running on what it captured.
TEST(HandlerSlotTest, AHandlerMayReplaceItselfWhileItRuns) {
  HandlerSlot<> slot;
  auto captured = std::make_shared<std::string>("still here");
  std::string seen;
  slot.install([&slot, &seen, captured] {
    slot.install([&seen] { seen += " then the new one"; });
    seen = *captured;  // the replaced handler's capture is used after the replacement
  });
  captured.reset();
  EXPECT_TRUE(slot.call());
  EXPECT_TRUE(slot.call());
  EXPECT_EQ(seen, "still here then the new one");
}

TEST(HandlerSlotTest, TheErrorBoxFallsBackToStandardErrorWithoutAHandler) {
  std::vector<std::string> shown;
  const ErrorBoxHandler before = setErrorBoxHandler([&](const char* text) { shown.emplace_back(text); });
  showErrorBox("to the handler");
  setErrorBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  showErrorBox("to standard error");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to standard error\n");
  setErrorBoxHandler(before);
  EXPECT_EQ(shown, (std::vector<std::string>{"to the handler"}));
}

}  // namespace
}  // namespace ferret
