/*
 * Draws one line of converted 8-bit text across the widget's width, and lets the message line turn
 * a left click or its accelerator into a call of onClick; draw calls the virtual setTextColor
 * first, so the message line changes only the colours.
 */
#include "question/ui/message_text.h"

#include "desktop/display_text.h"

namespace ferret {

TStaticLine::TStaticLine(finalcut::FWidget* parent) : FWidget(parent) {
  unsetFocusable();
}

void TStaticLine::setText(const std::string& text) {
  text_ = text;
  if (isShown())
    redraw();
}

void TStaticLine::setTextColor() {
  const auto& colors = getColorTheme();
  setColor(colors->label_fg, colors->label_bg);
}

void TStaticLine::draw() {
  setTextColor();
  const finalcut::FString shown = finalcut::getColumnSubString(finalcut::FString(toDisplayText(text_)), 1, getWidth());
  const std::size_t columns = finalcut::getColumnWidth(shown);
  // Blanks overwrite what a longer text left behind: 12 columns in a width of 30 get 18 blanks.
  print() << finalcut::FPoint{1, 1} << shown
          << finalcut::FString(columns < getWidth() ? getWidth() - columns : 0, L' ');
}

void TMessageText::onMouseDown(finalcut::FMouseEvent* event) {
  if (event->getButton() == finalcut::MouseButton::Left && onClick)
    onClick();
}

void TMessageText::onAccel(finalcut::FAccelEvent* event) {
  // Without a handler the event stays unaccepted.
  if (!onClick)
    return;
  onClick();
  event->accept();
}

void TMessageText::setTextColor() {
  const auto& colors = getColorTheme();
  setColor(colors->label_hotkey_fg, colors->label_hotkey_bg);
}

}  // namespace ferret
