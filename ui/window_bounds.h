#pragma once
// Where a window laid out in desktop cells goes on the toolkit's desktop.
//
// Bounds are desktop cells counted from 0 with exclusive right and bottom
// edges, the window's frame taking the outermost cells, and the controls
// inside are laid out in cells from the window's corner. The toolkit counts
// from 1 and draws its title bar as a row of its own above the top edge of
// the frame: the window keeps its place and its controls keep their cells,
// and it grows by that one row downwards. Where the desktop is too small for
// that, the window moves up or left until it fits.

#include <final/final.h>

#include "desktop/tile_geometry.h"

namespace ferret {

/// The cells a window with bounds takes, its title bar included, fitted to
/// the desktop between the menu bar and the status line: a window that
/// would reach beyond it moves in, and one larger than it is cut to it.
inline TileRect windowCells(const TileRect& bounds) {
  const TileRect cells{bounds.ax, bounds.ay, bounds.bx, bounds.by + 1};
  const auto* root = finalcut::FApplication::getApplicationObject();
  if (root == nullptr)
    return cells;
  const int width = static_cast<int>(root->getDesktopWidth());
  const int height = static_cast<int>(root->getDesktopHeight());
  return fitRect(cells, {0, 0, width, height > 2 ? height - 2 : 1});
}

/// The toolkit position of a window with bounds, relative to the desktop.
inline finalcut::FPoint windowPosition(const TileRect& bounds) {
  const TileRect cells = windowCells(bounds);
  return finalcut::FPoint{cells.ax + 1, cells.ay + 1};
}

/// The toolkit size of a window with bounds, its title bar included.
inline finalcut::FSize windowSize(const TileRect& bounds) {
  const TileRect cells = windowCells(bounds);
  return finalcut::FSize{static_cast<std::size_t>(cells.width()), static_cast<std::size_t>(cells.height())};
}

/// Puts a control at bounds (cells from the window's corner, the frame
/// being row 0 and column 0): inside the toolkit's frame the same numbers
/// count from 1.
inline void placeControl(finalcut::FWidget& widget, int ax, int ay, int bx, int by) {
  widget.setGeometry(finalcut::FPoint{ax, ay},
                     finalcut::FSize{static_cast<std::size_t>(bx - ax), static_cast<std::size_t>(by - ay)});
}

/// Puts a button at bounds that include its shadow (one column right, one row below).
inline void placeButton(finalcut::FButton& button, int ax, int ay, int bx, int by) {
  placeControl(button, ax, ay, bx - 1, by - 1);
}

}  // namespace ferret
