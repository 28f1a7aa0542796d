#pragma once
// The status line: the bottom screen row, full width.
//
// Each item of the status-line table with a text is drawn as " text " with
// the letters between tildes in the hotkey colour, one item directly after
// the other. A left click posts the item's command when the button is
// released over the same item; the keys of the items are bound by the
// application's key filter, not here. Items whose command is disabled are
// drawn in the inactive colour and do nothing; the items marked to be shown
// only while their command is enabled (the moves between lit words) are then
// left out.

#include <final/final.h>

namespace ferret {

/// The status line window.
class TStatusLine final : public finalcut::FWindow {
 public:
  explicit TStatusLine(finalcut::FWidget* parent);

  /// Redraws when the enabled state of an item's command changed.
  void updateCommandStates();

 private:
  void draw() override;
  void adjustSize() override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onMouseUp(finalcut::FMouseEvent* event) override;
  void onMouseMove(finalcut::FMouseEvent* event) override;
  void place();
  void drawItem(std::size_t item, std::size_t column, bool pressed);
  int itemAt(const finalcut::FMouseEvent* event) const;

  int pressedItem_ = -1;
  std::uint64_t drawnStates_ = ~std::uint64_t{0};
};

}  // namespace ferret
