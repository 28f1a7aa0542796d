/*
 * Shows a caller's vector of texts as a scrolling list with one cursor line, and posts commands on
 * Enter and double-click. Keys, mouse, wheel and scroll bar all change cursor_ first and then call
 * cursorMoved(), which brings the scroll bar into line and repaints. Drawing asks cursor_ which
 * line belongs to each row. The vector is only pointed to, so it must outlive its use here, and
 * refresh() must follow each change to it.
 */
#include "question/ui/command_list_box.h"

#include "desktop/command_queue.h"
#include "desktop/display_text.h"
#include "question/lit_headline.h"
#include "ui/lit_look.h"
#include "ui/signal_names.h"

namespace ferret {

using finalcut::FKey;

namespace {

/// Lines moved by one step of the mouse wheel.
constexpr long kWheelLines = 1;

// The row of text, cut or padded to exactly width columns.
finalcut::FString rowText(const std::string& line, std::size_t width) {
  // Widths are counted in columns because a full-width character takes two. The padding paints
  // over what an earlier draw left in the row: 7 columns of text in a width of 10 get 3 blanks.
  const finalcut::FString text(toDisplayText(line));
  finalcut::FString cut = finalcut::getColumnSubString(text, 1, width);
  const std::size_t columns = finalcut::getColumnWidth(cut);
  if (columns < width)
    cut += finalcut::FString(width - columns, L' ');
  return cut;
}

}  // namespace

TCommandListBox::TCommandListBox(finalcut::FWidget* parent, Command command, Command enterCommand)
    : FWidget(parent), command_(command), enterCommand_(enterCommand) {
  setFocusable(true);
  unsetVisibleCursor();  // the cursor line shows where the list is; no text cursor blinks in it
}

void TCommandListBox::setGeometry(const finalcut::FPoint& position, const finalcut::FSize& size, bool adjust) {
  FWidget::setGeometry(position, size, adjust);
  // The new cursor takes the height as its number of rows and knows nothing of the old one's
  // lines, so the line count has to be given again.
  cursor_ = ListCursor(size.getHeight());
  cursor_.reset(lineCount());
}

void TCommandListBox::setLines(const std::vector<std::string>* lines) {
  lines_ = lines;
  refresh();
}

// The scroll bar must not be null here, though a list that never gets one works too:
// syncScrollbar() then does nothing.
void TCommandListBox::attachScrollbar(finalcut::FScrollbar* scrollbar) {
  scrollbar_ = scrollbar;
  scrollbar_->setMinimum(0);
  // The toolkit's scroll bars count their place from the window's corner
  // by default; this one lies inside the frame like the list.
  scrollbar_->ignorePadding(false);
  scrollbar_->addCallback(signal::kChangeValue, this, &TCommandListBox::cb_scrollbarChanged);
  syncScrollbar();
}

// cursor_ works with a line count of its own, which goes stale when the vector grows or shrinks.
void TCommandListBox::refresh() {
  cursor_.reset(lineCount());
  cursorMoved();
}

// Returns true for a key it knows even if the cursor could not move, so that onKeyPress() accepts
// it. Repainting is left to the caller.
bool TCommandListBox::moveByKey(FKey key) {
  switch (key) {
    case FKey::Up: cursor_.move(-1); return true;
    case FKey::Down: cursor_.move(1); return true;
    case FKey::Page_up: cursor_.pageUp(); return true;
    case FKey::Page_down: cursor_.pageDown(); return true;
    case FKey::Home: cursor_.home(); return true;
    case FKey::End: cursor_.end(); return true;
    default: return false;
  }
}

void TCommandListBox::draw() {
  for (std::size_t row = 0; row < getHeight(); ++row)
    drawRow(row);
  // Placing the cursor in a widget without a visible cursor hides the
  // terminal's cursor, which would otherwise stay where the last input line left it.
  if (hasFocus())
    setCursorPos(finalcut::FPoint{1, 1});
}

void TCommandListBox::lightWords(std::string_view question) {
  // A question without words leaves litWords_ null, which sends drawRow() down its plain path.
  litWords_ = std::make_unique<QuestionWords>(question);
  if (litWords_->empty())
    litWords_.reset();
  if (isShown())
    redraw();
}

void TCommandListBox::drawRow(std::size_t row) {
  const auto& colors = getColorTheme();
  const std::optional<std::size_t> line = cursor_.lineAtRow(row);
  // The test of line comes first because two empty optionals compare equal: with no focused line,
  // blank rows would otherwise be painted as the cursor line.
  const bool isCursor = line && line == cursor_.focused();
  if (isCursor && hasFocus())
    setColor(colors->current_element_focus_fg, colors->current_element_focus_bg);
  else if (isCursor)
    setColor(colors->current_element_fg, colors->current_element_bg);
  else
    setColor(colors->list_fg, colors->list_bg);
  static const std::string kNoLine;
  // The index is checked against the vector again, as a draw can come between a change of the
  // lines and refresh().
  const std::string& shown = line && *line < lineCount() ? (*lines_)[*line] : kNoLine;
  print() << finalcut::FPoint{1, static_cast<int>(row) + 1};
  // The cursor line is left unlit so that its own colors stay whole.
  if (litWords_ != nullptr && !isCursor && !shown.empty())
    drawLitRow(rowText(shown, getWidth()), litCharacters(*litWords_, shown));
  else
    print() << rowText(shown, getWidth());
}

void TCommandListBox::drawLitRow(const finalcut::FString& text, const std::vector<bool>& lit) {
  const auto& colors = getColorTheme();
  const LitLook look = litLook(colors->list_fg, colors->list_bg);
  bool inWord = false;
  for (std::size_t i = 0; i < text.getLength(); ++i) {
    // The padding can run past the end of the flags; those characters count as unlit.
    const bool litHere = i < lit.size() && lit[i];
    // Colors are switched only where a lit stretch begins or ends: flags 0, 1, 1, 0 switch at
    // characters 1 and 3.
    if (litHere != inWord) {
      inWord = litHere;
      if (inWord)
        setColor(look.foreground, look.background);
      else
        setColor(colors->list_fg, colors->list_bg);
      if (look.reverse)
        setReverse(inWord);
    }
    print(text[i]);
  }
  // A row that ends inside a lit word would leave reverse on for whatever is printed next. The
  // colors need no such reset, since drawRow() sets them for each row.
  if (inWord && look.reverse)
    setReverse(false);
}

void TCommandListBox::cursorMoved() {
  syncScrollbar();
  if (isShown())
    redraw();
}

void TCommandListBox::syncScrollbar() {
  if (scrollbar_ == nullptr)
    return;
  const std::size_t count = cursor_.count();
  // The range is that of line indexes: 40 lines give 0 to 39. An empty list is handled apart
  // because count - 1 would wrap.
  scrollbar_->setMaximum(count > 0 ? static_cast<int>(count - 1) : 0);
  scrollbar_->setPageSize(static_cast<int>(count), static_cast<int>(cursor_.rows()));
  // The slider follows the cursor line, not the first visible line.
  scrollbar_->setValue(static_cast<int>(cursor_.focused().value_or(0)));
  scrollbar_->calculateSliderValues();
  if (scrollbar_->isShown())
    scrollbar_->redraw();
}

void TCommandListBox::cb_scrollbarChanged() {
  using Scroll = finalcut::FScrollbar::ScrollType;
  switch (scrollbar_->getScrollType()) {
    case Scroll::StepBackward: cursor_.move(-1); break;
    case Scroll::StepForward: cursor_.move(1); break;
    case Scroll::PageBackward: cursor_.pageUp(); break;
    case Scroll::PageForward: cursor_.pageDown(); break;
    case Scroll::WheelUp: cursor_.move(-kWheelLines); break;
    case Scroll::WheelDown: cursor_.move(kWheelLines); break;
    // Other changes carry a position, which is a line index thanks to the range set in
    // syncScrollbar(). A negative value is raised to 0 before the unsigned cast.
    default: cursor_.focus(static_cast<std::size_t>(std::max(0, scrollbar_->getValue()))); break;
  }
  cursorMoved();
}

void TCommandListBox::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (moveByKey(key)) {
    cursorMoved();
    event->accept();
  } else if (key == FKey::Enter || key == FKey::Return) {
    postCommand(enterCommand_);
    event->accept();
  } else {
    FWidget::onKeyPress(event);
  }
}

void TCommandListBox::onMouseDown(finalcut::FMouseEvent* event) {
  if (event->getButton() != finalcut::MouseButton::Left)
    return;
  if (!hasFocus()) {
    setFocus();
    if (auto* parent = getParentWidget())
      parent->redraw();
  }
  // Mouse rows count from 1, so y = 1 is row 0. A click on a row without a line takes the focus
  // but leaves the cursor line alone.
  const int row = event->getY() - 1;
  if (row >= 0)
    if (std::optional<std::size_t> line = cursor_.lineAtRow(static_cast<std::size_t>(row)))
      cursor_.focus(*line);
  cursorMoved();
}

void TCommandListBox::onMouseDoubleClick(finalcut::FMouseEvent* event) {
  // y below 1 is refused here because y - 1 would turn into a huge row number in the cast below.
  if (event->getButton() != finalcut::MouseButton::Left || event->getY() < 1)
    return;
  // The first click has focused the line under the mouse; act on it only
  // when the double-click is on a line at all.
  if (cursor_.lineAtRow(static_cast<std::size_t>(event->getY() - 1)))
    postCommand(command_);
}

void TCommandListBox::onWheel(finalcut::FWheelEvent* event) {
  // Every wheel direction other than Up moves down.
  cursor_.move(event->getWheel() == finalcut::MouseWheel::Up ? -kWheelLines : kWheelLines);
  cursorMoved();
}

// The cursor line's colors depend on hasFocus(), so gaining or losing the focus needs a repaint.
void TCommandListBox::onFocusIn(finalcut::FFocusEvent* event) {
  FWidget::onFocusIn(event);
  redraw();
}

void TCommandListBox::onFocusOut(finalcut::FFocusEvent* event) {
  FWidget::onFocusOut(event);
  redraw();
}

}  // namespace ferret
