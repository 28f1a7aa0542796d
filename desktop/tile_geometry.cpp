/*
 * Computes window rectangles in integer arithmetic. tileRects() takes its grid from tileGrid() and
 * cuts the area with divide(), while cascadeRects() moves the top left corner by one cell per
 * window; fitRect() works on a single rectangle.
 */
#include "desktop/tile_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace ferret {
namespace {

// Integer square root by the two-guess iteration, rounded down.
int integerRoot(int n) {
  int low = 2;
  int high = n / low;
  // The guesses close in from both sides: for 10 they go from 2 and 5 to 3 and 3, giving 3.
  while (std::abs(low - high) > 1) {
    low = (low + high) / 2;
    high = n / low;
  }
  return low < high ? low : high;
}

int divide(int lo, int hi, int parts, int position) {
  // Multiplies first, in 64 bits, to keep precision. Neighbouring cells compute their common edge
  // alike, so no gap opens: 0 to 80 in 3 parts is cut at 26 and 53.
  return static_cast<int>(static_cast<long long>(hi - lo) * position / parts) + lo;
}

}  // namespace

TileGrid tileGrid(int count) {
  int rows = integerRoot(count);
  if (rows < 1)
    rows = 1;
  if (count % rows != 0 && count % (rows + 1) == 0)
    ++rows;
  // For 7 windows the root is 2, 7 / 2 raises rows to 3, and 7 / 3 leaves 2 columns.
  if (rows < count / rows)
    rows = count / rows;
  return {count / rows, rows};
}

std::vector<TileRect> tileRects(int count, const TileRect& area) {
  if (count <= 0)
    return {};
  const TileGrid grid = tileGrid(count);
  if (area.width() / grid.columns == 0 || area.height() / grid.rows == 0)
    return {};
  const int leftOver = count % grid.columns;
  // With 7 windows in 2 columns one is left over, so regular is 3: positions 0 to 2 fill the first
  // column and 3 to 6 the second, which has 4 rows.
  const int regular = (grid.columns - leftOver) * grid.rows;  // cells of the columns without an extra row
  std::vector<TileRect> rects(static_cast<std::size_t>(count));
  for (int position = 0; position < count; ++position) {
    int column = 0;
    int row = 0;
    int rows = grid.rows;
    if (position < regular) {
      column = position / grid.rows;
      row = position % grid.rows;
    } else {
      rows = grid.rows + 1;
      column = (position - regular) / rows + (grid.columns - leftOver);
      row = (position - regular) % rows;
    }
    const TileRect cell{divide(area.ax, area.bx, grid.columns, column), divide(area.ay, area.by, rows, row),
                        divide(area.ax, area.bx, grid.columns, column + 1), divide(area.ay, area.by, rows, row + 1)};
    rects[static_cast<std::size_t>(count - 1 - position)] = cell;  // the frontmost takes the last cell
  }
  return rects;
}

std::vector<TileRect> cascadeRects(int count, const TileRect& area, int minWidth, int minHeight) {
  if (count <= 0)
    return {};
  if (minWidth > area.width() - count || minHeight > area.height() - count)
    return {};
  std::vector<TileRect> rects;
  // Counts down because the result starts with the frontmost window: three windows get offsets 2,
  // 1, 0.
  for (int offset = count - 1; offset >= 0; --offset)
    rects.push_back({area.ax + offset, area.ay + offset, area.bx, area.by});
  return rects;
}

namespace {

/// The start of a span of length (no longer than high - low) moved into [low, high).
int fitSpan(int start, int length, int low, int high) {
  // A span of 60 starting at 30 within 0 to 80 is pulled back to 20.
  if (start + length > high)
    start = high - length;
  return std::max(start, low);
}

}  // namespace

TileRect fitRect(const TileRect& rect, const TileRect& area) {
  const int width = std::min(rect.width(), area.width());
  const int height = std::min(rect.height(), area.height());
  const int ax = fitSpan(rect.ax, width, area.ax, area.bx);
  const int ay = fitSpan(rect.ay, height, area.ay, area.by);
  return {ax, ay, ax + width, ay + height};
}

}  // namespace ferret
