#pragma once
// The line shown instead of the desktop while the terminal is too small.
//
// Below 80 columns by 24 rows the menu bar, the windows and the gadgets no
// longer fit and would be drawn over each other. The guard is a window over
// the whole terminal, above every other, that shows only "Terminal too small
// (need 80×24)" on its first row; keys do nothing meanwhile. Once the
// terminal is large enough again the guard goes and the caller redraws the
// whole screen.

#include <final/final.h>

namespace ferret {

/// The smallest terminal the desktop is drawn on.
inline constexpr std::size_t kMinimumColumns = 80;
inline constexpr std::size_t kMinimumRows = 24;

/// Whether a terminal of columns by rows is too small for the desktop.
constexpr bool terminalTooSmall(std::size_t columns, std::size_t rows) {
  return columns < kMinimumColumns || rows < kMinimumRows;
}

/// The guard (see the top of this header).
class TSizeGuard final : public finalcut::FWindow {
 public:
  explicit TSizeGuard(finalcut::FWidget* parent);

  /// Shows or hides the guard for the terminal's size now; returns true
  /// when the guard went away, so that the whole screen must be redrawn.
  bool follow();

  /// Whether the guard is shown: the terminal is too small.
  bool active() const { return active_; }

 private:
  void draw() override;
  void cover();

  bool active_ = false;
};

}  // namespace ferret
