#include "question/status_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferret {
namespace {

// A transfer as the receive loop drives it: calls of showProgress(steps), then the end.
struct TransferCase {
  const char* name;
  std::vector<std::int16_t> steps;
  std::vector<int> blocksAfterEach;
  int appendedAtTheEnd;
};

TEST(StatusProgressTest, FillsByWholeBlocksCarryingOnlyFractionsBelowOne) {
  std::vector<std::int16_t> twenty(20, 20);
  std::vector<int> oneEach;
  for (int i = 1; i <= 20; ++i)
    oneEach.push_back(i);
  const TransferCase cases[] = {
      // 26 / 20 = 1.3: one block a call, 0.3 dropped each time; the end adds 6.
      {"2 chunks of 10 blocks", twenty, oneEach, 6},
      // 26 / 52 = 0.5: nothing, then 0.5 + 0.5 = one block.
      {"52 steps", {52, 52, 52, 52}, {0, 1, 1, 2}, 24},
      {"one block", {1}, {26}, 0},
      // 26 / 4 = 6.5: six blocks a call, the half dropped.
      {"4 steps", {4, 4, 4, 4}, {6, 12, 18, 24}, 2},
      // 26 / 30 = 0.8667: carried, then a block every second call.
      {"30 steps", {30, 30, 30, 30}, {0, 1, 1, 2}, 24},
      // A retried message reports its blocks again: the bar stays full.
      {"retried", {1, 1}, {26, 26}, 0},
  };
  for (const TransferCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusProgress bar;
    std::vector<int> blocks;
    for (std::int16_t steps : c.steps) {
      bar.noteNoAbort();
      bar.step(steps);
      blocks.push_back(bar.blocks());
    }
    EXPECT_EQ(blocks, c.blocksAfterEach);
    EXPECT_EQ(bar.finish(), c.appendedAtTheEnd);
    EXPECT_EQ(bar.blocks(), kBarWidth);
    EXPECT_EQ(bar.drawn(), 0);
    bar.clear();
    EXPECT_EQ(bar.blocks(), 0);
    EXPECT_EQ(bar.transferAborted(), 1);
  }
}

TEST(StatusProgressTest, TheCarryIsKeptWhileNothingIsDrawn) {
  StatusProgress bar;
  bar.step(100);  // 0.26
  bar.step(100);  // 0.52
  EXPECT_DOUBLE_EQ(bar.carry(), 0.52);
  bar.step(100);  // 0.78
  bar.step(100);  // 1.04: one block, the rest dropped
  EXPECT_EQ(bar.blocks(), 1);
  EXPECT_EQ(bar.carry(), 0);
}

TEST(StatusProgressTest, AnAbortEmptiesTheBarAndTheNextTransferStartsEmpty) {
  StatusProgress bar;
  EXPECT_EQ(bar.transferAborted(), 0);
  bar.noteNoAbort();
  bar.step(4);
  bar.step(4);
  bar.step(100);  // carry 0.26
  bar.abort();
  EXPECT_EQ(bar.transferAborted(), -1);
  EXPECT_EQ(bar.blocks(), 0);
  EXPECT_EQ(bar.drawn(), 12);  // kept, as is the carry
  EXPECT_DOUBLE_EQ(bar.carry(), 0.26);
  // The retrieval's finishing call fills the hidden bar with what was not drawn, then empties it.
  bar.noteNoAbort();
  EXPECT_EQ(bar.finish(), kBarWidth - 12);
  bar.clear();
  bar.noteNoAbort();
  bar.step(26);  // 1 + the carry 0.26 left from before
  EXPECT_EQ(bar.blocks(), 1);
  EXPECT_EQ(bar.transferAborted(), 1);
}

}  // namespace
}  // namespace ferret
