/*
 * Checks ListCursor, which keeps one focused line within a view of a few rows. reset sets the
 * number of lines, moves stop at the first and last line, and top shifts just far enough to keep
 * the focused line visible. lineAtRow turns a row of the view back into a line, or into nothing
 * where no line is shown.
 */
#include "desktop/list_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ferret {
namespace {

// A list of 12 lines shown 5 at a time, cursor moved from a start line.
TEST(ListCursor, MovesKeepTheCursorInView) {
  struct Case {
    std::string what;
    std::size_t start;
    std::function<void(ListCursor&)> move;
    std::size_t focused;
    // With 5 rows the focused line is at most top + 4. Page down from 0 focuses 5, so top becomes
    // 5 - 4 = 1; from 9 it would reach 14, stops at 11 and gives top 7.
    std::size_t top;
  } cases[] = {
      {"down inside the view", 0, [](ListCursor& c) { c.move(1); }, 1, 0},
      {"down past the last row scrolls one line", 4, [](ListCursor& c) { c.move(1); }, 5, 1},
      {"up at the top stays", 0, [](ListCursor& c) { c.move(-1); }, 0, 0},
      {"page down moves a view's height", 0, [](ListCursor& c) { c.pageDown(); }, 5, 1},
      {"page down near the end stops at the last line", 9, [](ListCursor& c) { c.pageDown(); }, 11, 7},
      {"page up from the end", 11, [](ListCursor& c) { c.pageUp(); }, 6, 6},
      {"page up near the top stops at the first line", 3, [](ListCursor& c) { c.pageUp(); }, 0, 0},
      {"end", 0, [](ListCursor& c) { c.end(); }, 11, 7},
      {"home from the end", 11, [](ListCursor& c) { c.home(); }, 0, 0},
      {"focus past the end clamps", 0, [](ListCursor& c) { c.focus(40); }, 11, 7},
      {"large negative move clamps", 6, [](ListCursor& c) { c.move(-1000); }, 0, 0},
  };
  for (const Case& c : cases) {
    ListCursor cursor(5);
    cursor.reset(12);
    // Focusing the start line may already scroll: starting at 11 puts top at 7, and page up to 6
    // then pulls it to 6.
    cursor.focus(c.start);
    c.move(cursor);
    EXPECT_EQ(cursor.focused(), c.focused) << c.what;
    EXPECT_EQ(cursor.top(), c.top) << c.what;
  }
}

TEST(ListCursor, EmptyListHasNoFocusedLineWhateverTheMove) {
  ListCursor cursor(3);
  cursor.reset(0);
  // With no lines there is no last line to stop at, and an unsigned 0 - 1 would wrap to a huge
  // index.
  cursor.move(1);
  cursor.pageDown();
  cursor.end();
  cursor.focus(2);
  EXPECT_FALSE(cursor.focused().has_value());
  EXPECT_EQ(cursor.top(), 0u);
  EXPECT_FALSE(cursor.lineAtRow(0).has_value());
}

TEST(ListCursor, ResetGoesBackToTheFirstLine) {
  ListCursor cursor(3);
  cursor.reset(10);
  // Moves the focus to 9 and top to 7, both beyond the 4 lines that follow, so a reset that kept
  // either would show.
  cursor.end();
  cursor.reset(4);
  EXPECT_EQ(cursor.focused(), 0u);
  EXPECT_EQ(cursor.top(), 0u);
  EXPECT_EQ(cursor.count(), 4u);
}

TEST(ListCursor, RowsMapToLinesOnlyWhereLinesAre) {
  ListCursor cursor(5);
  cursor.reset(7);
  cursor.end();  // top 2: rows show lines 2..6
  EXPECT_EQ(cursor.lineAtRow(0), 2u);
  EXPECT_EQ(cursor.lineAtRow(4), 6u);
  EXPECT_FALSE(cursor.lineAtRow(5).has_value());
  // Here rows outnumber lines: row 2 is inside the view but past the end of the list.
  ListCursor shortList(5);
  shortList.reset(2);
  EXPECT_EQ(shortList.lineAtRow(1), 1u);
  EXPECT_FALSE(shortList.lineAtRow(2).has_value());  // a click below the last line
}

TEST(ListCursor, AViewOfNoRowsStillShowsOneLine) {
  // Zero rows count as one, and with a single row top has to equal the focused line.
  ListCursor cursor(0);
  cursor.reset(3);
  cursor.move(1);
  EXPECT_EQ(cursor.rows(), 1u);
  EXPECT_EQ(cursor.top(), 1u);
}

}  // namespace
}  // namespace ferret
