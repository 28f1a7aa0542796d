#pragma once
// Where Tile and Cascade put the desktop's windows.
//
// Rectangles are in desktop cells, 0-based, with exclusive right and bottom
// edges. Windows are numbered from the frontmost (0) to the backmost.
//
// Tile splits the area into a grid of nearly equal divisors of the window
// count, columns favoured over rows being the larger: n windows get c
// columns of r rows (c * r >= n); when n is not a multiple of c, the last
// columns take one row more. The frontmost window takes the last cell.
// Cascade gives each window the area less an offset of one cell per window
// behind it, so the frontmost window is offset furthest.

#include <cstddef>
#include <optional>
#include <vector>

namespace ferret {

/// A rectangle: (ax, ay) inclusive, (bx, by) exclusive.
struct TileRect {
  int ax = 0;
  int ay = 0;
  int bx = 0;
  int by = 0;

  int width() const { return bx - ax; }
  int height() const { return by - ay; }
  bool operator==(const TileRect&) const = default;
};

/// Columns and rows of the tiling grid for count windows.
struct TileGrid {
  int columns = 0;
  int rows = 0;
};

/// The grid for count (> 0) windows.
TileGrid tileGrid(int count);

/// The tiled rectangles of count windows over area, frontmost first; empty
/// when count is 0 or a cell would have no width or height.
std::vector<TileRect> tileRects(int count, const TileRect& area);

/// The cascaded rectangles of count windows over area, frontmost first;
/// empty when count is 0 or the last window would be smaller than minWidth
/// by minHeight.
std::vector<TileRect> cascadeRects(int count, const TileRect& area, int minWidth, int minHeight);

/// rect moved into area as little as it takes, and cut to area's size where
/// it is larger: a window opened on a desktop too small for it.
TileRect fitRect(const TileRect& rect, const TileRect& area);

}  // namespace ferret
