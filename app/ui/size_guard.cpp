/*
 * Covers the terminal with a one-line message while it is below the minimum size. follow compares
 * the sizes at each call and keeps in active_ whether the cover is up.
 */
#include "app/ui/size_guard.h"

#include "desktop/display_text.h"

namespace ferret {

TSizeGuard::TSizeGuard(finalcut::FWidget* parent) : FWindow(parent) {
  setFocusable(false);
  setAlwaysOnTop();
  ignorePadding();  // terminal coordinates, over the menu bar and the status line too
  hide();
}

bool TSizeGuard::follow() {
  const bool tooSmall = terminalTooSmall(getDesktopWidth(), getDesktopHeight());
  if (tooSmall) {
    // Going from 70 by 20 to 60 by 20 is still too small but needs a new cover; an unchanged size
    // needs no repaint.
    const bool sized = getWidth() == getDesktopWidth() && getHeight() == getDesktopHeight();
    if (!active_ || !sized)
      cover();
    return false;
  }
  if (!active_)
    return false;
  // Clearing active_ makes follow return true just once for each time the guard goes away, so the
  // caller redraws the screen once.
  active_ = false;
  hide();
  return true;
}

void TSizeGuard::cover() {
  active_ = true;
  setGeometry(finalcut::FPoint{1, 1}, finalcut::FSize{getDesktopWidth(), getDesktopHeight()}, false);
  show();
  raiseWindow(this);
  redraw();
}

void TSizeGuard::draw() {
  const auto& colors = getColorTheme();
  setColor(colors->term_fg, colors->term_bg);
  const finalcut::FString blank(getWidth(), L' ');
  for (int y = 1; y <= static_cast<int>(getHeight()); ++y)
    print() << finalcut::FPoint{1, y} << blank;
  const wchar_t* times = screenCharacters() == ScreenCharacters::kUnicode ? L"\u00d7" : L"x";
  print() << finalcut::FPoint{1, 1} << finalcut::FString(L"Terminal too small (need 80") << finalcut::FString(times)
          << finalcut::FString(L"24)");
}

}  // namespace ferret
