/*
 * Keeps two small windows pinned to the right-hand corners and repaints them only when their text
 * changes. Each refresh builds a string and hands it to showText, which compares it with the
 * stored one; place recomputes the corner on construction and on every size adjustment.
 */
#include "app/ui/gadgets.h"

#include <ctime>

#include "app/clock_text.h"
#include "app/free_memory.h"
#include "desktop/display_text.h"

namespace ferret {

TGadget::TGadget(finalcut::FWidget* parent, std::size_t width, bool bottomRow)
    : FWindow(parent), width_(width), bottomRow_(bottomRow) {
  setFocusable(false);
  setAlwaysOnTop();
  ignorePadding();  // terminal coordinates: the gadgets lie over the menu bar and the status line
  place();
}

bool TGadget::showText(const std::string& text) {
  if (text == text_)
    return false;
  text_ = text;
  redraw();
  return true;
}

void TGadget::draw() {
  const auto& colors = getColorTheme();
  setColor(colors->menu_active_fg, colors->menu_active_bg);
  // Blanks the full width first, so a shorter text leaves nothing of the longer one behind.
  print() << finalcut::FPoint{1, 1} << finalcut::FString(width_, L' ');
  print() << finalcut::FPoint{1, 1} << finalcut::FString(toDisplayText(text_));
}

void TGadget::adjustSize() {
  FWindow::adjustSize();
  place();
}

void TGadget::place() {
  const std::size_t columns = getDesktopWidth();
  // With 80 columns and a width of 9, x is 72 and the gadget covers columns 72 to 80. A terminal
  // no wider than the gadget puts it at column 1.
  const int x = columns > width_ ? static_cast<int>(columns - width_) + 1 : 1;
  const int y = bottomRow_ ? static_cast<int>(getDesktopHeight()) : 1;
  setGeometry(finalcut::FPoint{x, y}, finalcut::FSize{width_, 1}, false);
}

TClockGadget::TClockGadget(finalcut::FWidget* parent) : TGadget(parent, kClockTextLength + 1, false) {
  showText(std::string(kClockTextLength, ' '));
}

void TClockGadget::refresh() {
  showText(clockText(std::time(nullptr)));
}

THeapGadget::THeapGadget(finalcut::FWidget* parent) : TGadget(parent, kFreeMemoryTextLength + 1, true) {
  measure();
}

void THeapGadget::refresh() {
  if (std::chrono::steady_clock::now() - lastMeasure_ >= kMeasureInterval)
    measure();
}

void THeapGadget::measure() {
  // Taken before the reading, so the interval runs from the start of one measurement to the next.
  lastMeasure_ = std::chrono::steady_clock::now();
  showText(freeMemoryText(measureFreeMemoryTotal()));
}

}  // namespace ferret
