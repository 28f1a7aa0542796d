#include "ui/window_commands.h"

#include <algorithm>

#include "desktop/command_target.h"
#include "desktop/tile_geometry.h"

namespace ferret {
namespace {

// Smallest window a cascade still leaves usable.
constexpr int kMinimumWindowWidth = 16;
constexpr int kMinimumWindowHeight = 6;

bool isDesktopWindow(finalcut::FVTerm* term, bool includeHidden) {
  auto* dialog = dynamic_cast<finalcut::FDialog*>(term);
  if (dialog == nullptr || dialog->isModal())
    return false;
  return includeHidden || !dialog->isWindowHidden();
}

// The desktop: the rows between the menu bar and the status line, 0-based.
TileRect desktopArea() {
  auto* root = finalcut::FApplication::getApplicationObject();
  const int width = root != nullptr ? static_cast<int>(root->getDesktopWidth()) : 80;
  const int height = root != nullptr ? static_cast<int>(root->getDesktopHeight()) : 25;
  return {0, 0, width, std::max(1, height - 2)};
}

void placeWindow(finalcut::FDialog* window, const TileRect& cell) {
  if (window->isZoomed())
    window->zoomWindow();
  TileRect rect = cell;
  if (dynamic_cast<Tileable*>(window) == nullptr) {
    // A window laid out at a fixed size (a question window) keeps it and
    // goes to its cell's corner, as far into the desktop as it fits.
    rect = fitRect({cell.ax, cell.ay, cell.ax + static_cast<int>(window->getWidth()),
                    cell.ay + static_cast<int>(window->getHeight())},
                   desktopArea());
  }
  // Toolkit positions are 1-based and, for the desktop's windows, count from
  // the desktop's first row, just below the menu bar.
  window->setGeometry(finalcut::FPoint{rect.ax + 1, rect.ay + 1},
                      finalcut::FSize{static_cast<std::size_t>(rect.width()), static_cast<std::size_t>(rect.height())});
  window->redraw();
}

/// Every window that Tile and Cascade arrange: all that are shown.
std::vector<finalcut::FDialog*> arrangedWindows() {
  return desktopWindows(false);
}

// The desktop (the main widget) with its background and every window on it;
// redrawing the application object alone would leave the background blank.
void redrawDesktop() {
  auto* root = finalcut::FApplication::getApplicationObject();
  if (root != nullptr)
    root->redraw();
  if (finalcut::FWidget* desktop = finalcut::FWidget::getMainWidget(); desktop != nullptr && desktop != root)
    desktop->redraw();
}

void arrange(const std::vector<finalcut::FDialog*>& windows, const std::vector<TileRect>& rects) {
  if (rects.size() != windows.size())
    return;  // not enough room: nothing moves
  for (std::size_t i = 0; i < windows.size(); ++i)
    placeWindow(windows[i], rects[i]);
  redrawDesktop();
}

}  // namespace

std::vector<finalcut::FDialog*> desktopWindows(bool includeHidden) {
  std::vector<finalcut::FDialog*> windows;
  if (const auto* list = finalcut::FVTerm::getWindowList())
    for (finalcut::FVTerm* term : *list)
      if (isDesktopWindow(term, includeHidden))
        windows.push_back(static_cast<finalcut::FDialog*>(term));
  std::stable_sort(windows.begin(), windows.end(), [](finalcut::FDialog* a, finalcut::FDialog* b) {
    return finalcut::FWindow::getWindowLayer(a) > finalcut::FWindow::getWindowLayer(b);
  });
  return windows;
}

void fitWindowsToDesktop() {
  const TileRect area = desktopArea();
  for (finalcut::FDialog* window : desktopWindows(true)) {
    if (window->isZoomed())
      continue;  // the toolkit keeps a zoomed window at the desktop's size
    const TileRect rect{window->getX() - 1, window->getY() - 1, window->getX() - 1 + static_cast<int>(window->getWidth()),
                        window->getY() - 1 + static_cast<int>(window->getHeight())};
    const TileRect fitted = fitRect(rect, area);
    if (fitted.ax == rect.ax && fitted.ay == rect.ay && fitted.bx == rect.bx && fitted.by == rect.by)
      continue;
    window->setGeometry(finalcut::FPoint{fitted.ax + 1, fitted.ay + 1},
                        finalcut::FSize{static_cast<std::size_t>(fitted.width()), static_cast<std::size_t>(fitted.height())});
    if (!window->isWindowHidden())
      window->redraw();
  }
}

bool hasTileableWindow() {
  return !desktopWindows(true).empty();
}

void tileWindows() {
  const auto windows = arrangedWindows();
  arrange(windows, tileRects(static_cast<int>(windows.size()), desktopArea()));
}

void cascadeWindows() {
  const auto windows = arrangedWindows();
  arrange(windows, cascadeRects(static_cast<int>(windows.size()), desktopArea(), kMinimumWindowWidth,
                                kMinimumWindowHeight));
}

finalcut::FDialog* frontWindow() {
  auto* active = dynamic_cast<finalcut::FDialog*>(finalcut::FWidget::getActiveWindow());
  if (active != nullptr && isDesktopWindow(active, false))
    return active;
  const auto windows = desktopWindows(false);
  return windows.empty() ? nullptr : windows.front();
}

void activateWindow(finalcut::FDialog* window) {
  if (window == nullptr || window->isWindowHidden())
    return;
  finalcut::FWindow::raiseWindow(window);
  window->activateDialog();
  redrawDesktop();
}

void restoreTextCursor() {
  auto* active = dynamic_cast<finalcut::FDialog*>(finalcut::FWidget::getActiveWindow());
  finalcut::FDialog* window = active != nullptr && active->isModal() && !active->isWindowHidden() ? active
                                                                                                  : frontWindow();
  if (window == nullptr)
    return;
  window->activateDialog();
  if (finalcut::FWidget* focus = finalcut::FWidget::getFocusWidget())
    focus->redraw();
}

void selectNextWindow() {
  const auto windows = desktopWindows(false);
  if (windows.size() > 1)
    activateWindow(windows.back());
}

void selectPreviousWindow() {
  const auto windows = desktopWindows(false);
  if (windows.size() < 2)
    return;
  finalcut::FWindow::lowerWindow(windows.front());
  activateWindow(windows[1]);
}

void zoomFrontWindow() {
  finalcut::FDialog* window = frontWindow();
  if (window != nullptr && window->isResizeable()) {
    window->zoomWindow();
    window->redraw();
  }
}

void moveFrontWindow() {
  finalcut::FDialog* window = frontWindow();
  if (window == nullptr)
    return;
  activateWindow(window);
  finalcut::FWidget::setMoveSizeWidget(window);
  window->redraw();
}

void closeFrontWindow() {
  if (finalcut::FDialog* window = frontWindow())
    window->close();
}

}  // namespace ferret
