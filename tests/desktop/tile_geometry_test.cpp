#include "desktop/tile_geometry.h"

#include <gtest/gtest.h>

namespace ferret {
namespace {

TEST(TileGeometry, GridOfNearlyEqualDivisors) {
  struct Case {
    int count;
    int columns;
    int rows;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 2}, {5, 2, 2}, {6, 2, 3}, {7, 2, 3}, {9, 3, 3}, {12, 3, 4}};
  for (const Case& c : cases) {
    const TileGrid grid = tileGrid(c.count);
    EXPECT_EQ(grid.columns, c.columns) << c.count;
    EXPECT_EQ(grid.rows, c.rows) << c.count;
  }
}

// Every cell inside the area, no two overlapping, together covering it all.
void expectPartition(const std::vector<TileRect>& rects, const TileRect& area) {
  long long cells = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TileRect& r = rects[i];
    EXPECT_GE(r.ax, area.ax);
    EXPECT_GE(r.ay, area.ay);
    EXPECT_LE(r.bx, area.bx);
    EXPECT_LE(r.by, area.by);
    EXPECT_GT(r.width(), 0);
    EXPECT_GT(r.height(), 0);
    cells += static_cast<long long>(r.width()) * r.height();
    for (std::size_t k = i + 1; k < rects.size(); ++k) {
      const TileRect& o = rects[k];
      const bool apart = r.bx <= o.ax || o.bx <= r.ax || r.by <= o.ay || o.by <= r.ay;
      EXPECT_TRUE(apart) << i << " overlaps " << k;
    }
  }
  EXPECT_EQ(cells, static_cast<long long>(area.width()) * area.height());
}

TEST(TileGeometry, TilesPartitionTheDesktop) {
  const TileRect area{0, 0, 80, 23};
  for (int count = 1; count <= 12; ++count) {
    const auto rects = tileRects(count, area);
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(count));
    expectPartition(rects, area);
  }
}

TEST(TileGeometry, TwoWindowsOneAboveTheOtherFrontmostBelow) {
  const auto rects = tileRects(2, {0, 0, 80, 23});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1], (TileRect{0, 0, 80, 11}));
  EXPECT_EQ(rects[0], (TileRect{0, 11, 80, 23}));
}

TEST(TileGeometry, LeftOverWindowsGetAnExtraRowInTheLastColumns) {
  const auto rects = tileRects(5, {0, 0, 80, 24});
  ASSERT_EQ(rects.size(), 5u);
  // Positions 0 and 1 (the two backmost) share the first column in two rows,
  // positions 2 to 4 the second in three rows.
  EXPECT_EQ(rects[4], (TileRect{0, 0, 40, 12}));
  EXPECT_EQ(rects[3], (TileRect{0, 12, 40, 24}));
  EXPECT_EQ(rects[2], (TileRect{40, 0, 80, 8}));
  EXPECT_EQ(rects[0], (TileRect{40, 16, 80, 24}));
}

TEST(TileGeometry, NothingWhenCellsWouldBeEmpty) {
  EXPECT_TRUE(tileRects(0, {0, 0, 80, 23}).empty());
  EXPECT_TRUE(tileRects(3, {0, 0, 80, 2}).empty());
  EXPECT_TRUE(tileRects(4, {0, 0, 1, 23}).empty());
}

TEST(TileGeometry, CascadeOffsetsFrontmostFurthest) {
  const auto rects = cascadeRects(3, {0, 0, 80, 23}, 16, 6);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (TileRect{2, 2, 80, 23}));
  EXPECT_EQ(rects[1], (TileRect{1, 1, 80, 23}));
  EXPECT_EQ(rects[2], (TileRect{0, 0, 80, 23}));
  EXPECT_TRUE(cascadeRects(0, {0, 0, 80, 23}, 16, 6).empty());
  EXPECT_TRUE(cascadeRects(20, {0, 0, 80, 23}, 16, 6).empty());  // the last would be too small
}

TEST(TileGeometry, AWindowIsFittedIntoTheDesktop) {
  const TileRect desktop{0, 0, 80, 22};  // an 80x24 terminal less the menu bar and the status line
  struct Case {
    TileRect window;
    TileRect fitted;
  } cases[] = {
      {{4, 1, 74, 23}, {4, 0, 74, 22}},    // the question window at 80x24: one row up
      {{4, 1, 74, 22}, {4, 1, 74, 22}},    // fits already
      {{70, 5, 100, 10}, {50, 5, 80, 10}}, // sticks out at the right
      {{-3, -2, 10, 5}, {0, 0, 13, 7}},    // above and left of the desktop
      {{0, 0, 90, 30}, {0, 0, 80, 22}},    // larger than the desktop
      {{10, 10, 20, 40}, {10, 0, 20, 22}}, // taller than the desktop
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitRect(c.window, desktop), c.fitted) << c.window.ax << "," << c.window.ay;
}

}  // namespace
}  // namespace ferret
