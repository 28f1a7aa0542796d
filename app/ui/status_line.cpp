/*
 * Paints the status-line items on the bottom row and turns a click on one into its command. draw
 * keeps in drawnStates_ which commands were enabled when it painted, and updateCommandStates
 * repaints only if that has changed. The mouse handlers share pressedItem_, the index of the
 * highlighted item or -1 for none.
 */
#include "app/ui/status_line.h"

#include "app/menu_table.h"
#include "desktop/command_queue.h"
#include "desktop/command_set.h"
#include "desktop/display_text.h"

namespace ferret {
namespace {

// One bit per status-line item: whether its command is enabled.
std::uint64_t commandStates() {
  std::uint64_t states = 0;
  const auto items = statusLineTable();
  // Items 0 and 2 enabled give 5. The bound of 64 keeps the shift within the width of the mask.
  for (std::size_t i = 0; i < items.size() && i < 64; ++i)
    if (commandSet().enabled(items[i].command))
      states |= std::uint64_t{1} << i;
  return states;
}

// Passed to both statusItemSpans and statusItemAt, so that painting and hit testing go by the same
// states.
bool commandEnabled(Command command) {
  return commandSet().enabled(command);
}

bool leftButton(const finalcut::FMouseEvent* event) {
  return (static_cast<int>(event->getButton()) & static_cast<int>(finalcut::MouseButton::Left)) != 0;
}

}  // namespace

TStatusLine::TStatusLine(finalcut::FWidget* parent) : FWindow(parent) {
  setFocusable(false);
  setAlwaysOnTop();
  ignorePadding();  // terminal coordinates
  // Reserve the bottom row, as the toolkit's own status bar does, so that
  // centred and zoomed windows stay above it.
  if (finalcut::FWidget* root = getRootWidget())
    root->setBottomPadding(1);
  place();
}

void TStatusLine::updateCommandStates() {
  if (commandStates() != drawnStates_)
    redraw();
}

void TStatusLine::place() {
  setGeometry(finalcut::FPoint{1, static_cast<int>(getDesktopHeight())}, finalcut::FSize{getDesktopWidth(), 1},
              false);
}

void TStatusLine::adjustSize() {
  FWindow::adjustSize();
  place();
}

void TStatusLine::draw() {
  // Recorded here so that a redraw for whatever reason brings the states up to date.
  drawnStates_ = commandStates();
  const auto& colors = getColorTheme();
  setColor(colors->statusbar_fg, colors->statusbar_bg);
  print() << finalcut::FPoint{1, 1} << finalcut::FString(getWidth(), L' ');
  for (const StatusItemSpan& span : statusItemSpans(statusLineTable(), getWidth(), commandEnabled))
    drawItem(span.item, span.column, static_cast<int>(span.item) == pressedItem_);
}

void TStatusLine::drawItem(std::size_t item, std::size_t column, bool pressed) {
  const StatusItemEntry& entry = statusLineTable()[item];
  const auto& colors = getColorTheme();
  const bool enabled = commandSet().enabled(entry.command);
  const finalcut::FColor background = pressed ? colors->statusbar_active_bg : colors->statusbar_bg;
  const finalcut::FColor text = !enabled ? colors->menu_inactive_fg
                                         : (pressed ? colors->statusbar_active_fg : colors->statusbar_fg);
  const finalcut::FColor hotkey = !enabled ? colors->menu_inactive_fg
                                           : (pressed ? colors->statusbar_active_hotkey_fg : colors->statusbar_hotkey_fg);
  // Columns count from 0 and print positions from 1; itemAt subtracts the 1 again.
  print() << finalcut::FPoint{static_cast<int>(column) + 1, 1};
  setColor(text, background);
  print(L' ');
  bool inHotkey = false;
  for (wchar_t c : toDisplayText(entry.text)) {
    // A tilde switches the hotkey colour on or off and is not printed, so it takes up no column.
    if (c == L'~') {
      inHotkey = !inHotkey;
      continue;
    }
    setColor(inHotkey ? hotkey : text, background);
    print(c);
  }
  setColor(text, background);
  // An item is its text with a blank on each side. In 80 columns, a text of 5 at column 73 just
  // fits, while at column 74 the closing blank is left out.
  if (column + visibleLength(entry.text) + 2 <= getWidth())
    print(L' ');
}

int TStatusLine::itemAt(const finalcut::FMouseEvent* event) const {
  if (event->getY() != 1 || event->getX() < 1)
    return -1;
  return statusItemAt(statusLineTable(), getWidth(), static_cast<std::size_t>(event->getX() - 1), commandEnabled);
}

void TStatusLine::onMouseDown(finalcut::FMouseEvent* event) {
  if (!leftButton(event))
    return;
  pressedItem_ = itemAt(event);
  redraw();
}

void TStatusLine::onMouseMove(finalcut::FMouseEvent* event) {
  if (!leftButton(event))
    return;
  const int item = itemAt(event);
  // The highlight follows the pointer while the button is held, so a press on item 2 dragged to
  // item 3 and released there runs item 3. Moves within one item cause no redraw.
  if (item != pressedItem_) {
    pressedItem_ = item;
    redraw();
  }
}

void TStatusLine::onMouseUp(finalcut::FMouseEvent* event) {
  const int item = itemAt(event);
  const int pressed = pressedItem_;
  // Cleared on each release, also one outside the items, so that no highlight stays behind.
  pressedItem_ = -1;
  redraw();
  if (item < 0 || item != pressed)
    return;
  const Command command = statusLineTable()[static_cast<std::size_t>(item)].command;
  // Asked again at release, because the command may have been disabled while the button was held.
  if (commandSet().enabled(command))
    postCommand(command);
}

}  // namespace ferret
