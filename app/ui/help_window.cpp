/*
 * Shows help topics as wrapped text with selectable links, inside a modal window with a scrollbar
 * on its border. The viewer holds the state: topic, layout, top line, selected link and the
 * history of topics left through links. Scrolling in the viewer calls the scrolled hook, through
 * which the window updates the bar; input on the bar travels the other way and ends in scrollTo.
 */
#include "app/ui/help_window.h"

#include <algorithm>

#include "ui/signal_names.h"

namespace ferret {

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

THelpViewer::THelpViewer(finalcut::FWidget* parent) : FWidget(parent) {
  setFocusable(true);
}

void THelpViewer::showTopic(const HelpFile* file, HelpContext context) {
  file_ = file;
  context_ = context;
  top_ = 0;
  relayout();
  // Set after relayout, because the old index belonged to the previous topic's links. The first
  // link with a place on the screen is selected, or -1 when there is none.
  selected_ = layout_.spans.empty() ? -1 : static_cast<int>(layout_.spans.front().link);
  if (scrolled)
    scrolled();
  redraw();
}

void THelpViewer::relayout() {
  const std::size_t width = std::max<std::size_t>(getWidth(), 1);
  // Without a file or a matching topic the layout holds a message instead, so drawing and
  // scrolling need no special case.
  const HelpTopic* topic = file_ != nullptr ? file_->topic(context_) : nullptr;
  layout_ = topic != nullptr ? layoutHelpTopic(*topic, width) : layoutHelpMessage(kNoHelpText, width);
  // A new width may leave the selected link without a place on the screen.
  selected_ = keptSelection(layout_, selected_);
  top_ = std::clamp(top_, 0, maximumTopLine());
}

int THelpViewer::maximumTopLine() const {
  // 50 lines in 20 rows give 30, which puts the last line on the bottom row; text that fits gives
  // 0.
  return std::max(0, static_cast<int>(layout_.lines.size()) - static_cast<int>(getHeight()));
}

void THelpViewer::followSelected() {
  if (selected_ < 0 || file_ == nullptr)
    return;
  // Must come before showTopic, which overwrites context_ with the link's target.
  history_.push_back(context_);
  showTopic(file_, layout_.target(static_cast<std::size_t>(selected_)));
}

void THelpViewer::goBack() {
  if (history_.empty())
    return;
  const HelpContext previous = history_.back();
  history_.pop_back();
  // Goes straight to showTopic, so the topic being left is not recorded and repeated calls walk
  // back until the history is empty.
  showTopic(file_, previous);
}

void THelpViewer::selectNextLink(bool forward) {
  if (layout_.linkCount == 0)
    return;
  // Links cut off at the window's edge have no span and are skipped.
  selected_ = nextShownLink(layout_, selected_, forward);
  showSelected();
}

void THelpViewer::showSelected() {
  const HelpLinkSpan* span = selected_ >= 0 ? layout_.firstSpan(static_cast<std::size_t>(selected_)) : nullptr;
  if (span != nullptr) {
    const auto line = static_cast<int>(span->line);
    if (line < top_)
      scrollTo(line);
    else if (line >= top_ + static_cast<int>(getHeight()))
      scrollTo(line - static_cast<int>(getHeight()) + 1);
  }
  // Needed even when nothing scrolled, since the highlight has moved to another link.
  redraw();
}

void THelpViewer::scrollTo(int topLine) {
  const int top = std::clamp(topLine, 0, maximumTopLine());
  // Stopping here when the line is unchanged also keeps the viewer and the scrollbar from
  // answering each other endlessly.
  if (top == top_)
    return;
  top_ = top;
  if (scrolled)
    scrolled();
  redraw();
}

void THelpViewer::draw() {
  for (int row = 0; row < static_cast<int>(getHeight()); ++row)
    drawLine(static_cast<std::size_t>(top_ + row), row);
}

void THelpViewer::drawLine(std::size_t line, int row) {
  const auto& colors = getColorTheme();
  // Rows past the end of the text are drawn as blanks, which wipes what an earlier topic or scroll
  // position left there.
  const std::wstring text = line < layout_.lines.size() ? layout_.lines[line] : std::wstring();
  print() << FPoint{1, row + 1};
  for (std::size_t column = 0; column < getWidth(); ++column) {
    // Colour is chosen cell by cell, because a link may start or end anywhere in a line.
    const int link = layout_.linkAt(line, column);
    if (link >= 0 && link == selected_)
      setColor(colors->current_element_focus_fg, colors->current_element_focus_bg);
    else if (link >= 0)
      setColor(colors->dialog_emphasis_fg, colors->dialog_bg);
    else
      setColor(colors->dialog_fg, colors->dialog_bg);
    print(column < text.size() ? text[column] : L' ');
  }
}

void THelpViewer::adjustSize() {
  FWidget::adjustSize();
  // The wrapping depends on the width, so the layout is rebuilt before the hook reports the new
  // line count.
  relayout();
  if (scrolled)
    scrolled();
}

bool THelpViewer::handleScrollKey(FKey key) {
  // A page is one row less than the height, so one line stays visible as a guide: 10 rows move by
  // 9. A single row still moves by 1.
  const int page = std::max(1, static_cast<int>(getHeight()) - 1);
  switch (key) {
    case FKey::Up: scrollTo(top_ - 1); return true;
    case FKey::Down: scrollTo(top_ + 1); return true;
    case FKey::Page_up: scrollTo(top_ - page); return true;
    case FKey::Page_down: scrollTo(top_ + page); return true;
    case FKey::Home: scrollTo(0); return true;
    case FKey::End: scrollTo(maximumTopLine()); return true;
    default: return false;
  }
}

void THelpViewer::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (handleScrollKey(key)) {
    event->accept();
    return;
  }
  switch (key) {
    case FKey::Tab: selectNextLink(true); break;
    case FKey::Back_tab: selectNextLink(false); break;
    case FKey::Enter:
    case FKey::Return: followSelected(); break;
    case FKey::Backspace:
    case FKey::Erase: goBack(); break;
    // Returns without accepting, leaving unknown keys to the base class.
    default: FWidget::onKeyPress(event); return;
  }
  event->accept();
}

void THelpViewer::onMouseDown(finalcut::FMouseEvent* event) {
  // Mouse positions count from 1; smaller ones would wrap to huge values in the unsigned
  // conversions below.
  if (event->getButton() != finalcut::MouseButton::Left || event->getX() < 1 || event->getY() < 1)
    return;
  setFocus();
  const auto line = static_cast<std::size_t>(top_ + event->getY() - 1);
  const int link = layout_.linkAt(line, static_cast<std::size_t>(event->getX() - 1));
  if (link < 0)
    return;
  // followSelected reads the target from selected_, so the clicked link has to be selected first.
  selected_ = link;
  followSelected();
}

void THelpViewer::onWheel(finalcut::FWheelEvent* event) {
  scrollTo(top_ + (event->getWheel() == finalcut::MouseWheel::Up ? -3 : 3));
}

THelpWindow::THelpWindow(finalcut::FWidget* parent, const HelpFile* file, HelpContext context)
    : TModalDialog(parent) {
  setText("Help");
  setResizeable();
  // Set before the first showTopic, so the scrollbar already matches the opening topic.
  viewer_.scrolled = [this] { syncScrollbar(); };
  scrollbar_.setMinimum(0);
  scrollbar_.ignorePadding();  // it lies on the window's right border
  scrollbar_.addCallback(signal::kChangeValue, this, &THelpWindow::cb_scrollbarChanged);
  initLayout();
  viewer_.showTopic(file, context);
  viewer_.setFocus();
}

void THelpWindow::initLayout() {
  // The rows between the menu bar and the status line.
  const std::size_t rows = getDesktopHeight() > 2 ? getDesktopHeight() - 2 : 1;
  const HelpWindowSize size = helpWindowSize(getDesktopWidth(), rows);
  // Centres the window: 80 columns and a width of 60 give x = 11. Rows start from 2 to stay below
  // the menu bar.
  const int x = 1 + static_cast<int>((getDesktopWidth() - size.width) / 2);
  const int y = 2 + static_cast<int>((rows - size.height) / 2);
  setGeometry(FPoint{x, y}, FSize{size.width, size.height}, false);
  // Sizes the viewer now, so the constructor's first topic is wrapped to the real width.
  adjustSize();
  FDialog::initLayout();
}

void THelpWindow::adjustSize() {
  FDialog::adjustSize();
  viewer_.setGeometry(FPoint{1, 1}, FSize{std::max<std::size_t>(getClientWidth(), 1), getClientHeight()});
  // The bar starts on row 3 and stops above the bottom border: a window 20 rows high gets 17, rows
  // 3 to 19.
  const std::size_t barHeight = getHeight() > 3 ? getHeight() - 3 : 1;
  scrollbar_.setGeometry(FPoint{static_cast<int>(getWidth()), 3}, FSize{1, barHeight});
  syncScrollbar();
}

void THelpWindow::syncScrollbar() {
  // The range comes before the value, since a value is only meaningful within the current maximum.
  scrollbar_.setMaximum(viewer_.maximumTopLine());
  scrollbar_.setPageSize(static_cast<int>(viewer_.layout().lines.size()), static_cast<int>(viewer_.getHeight()));
  scrollbar_.setValue(viewer_.topLine());
  scrollbar_.calculateSliderValues();
  scrollbar_.redraw();
}

void THelpWindow::cb_scrollbarChanged() {
  const auto type = scrollbar_.getScrollType();
  // Same page step as the viewer's keys, so both ways of paging move equally far.
  const int page = std::max(1, static_cast<int>(viewer_.getHeight()) - 1);
  using Scroll = finalcut::FScrollbar::ScrollType;
  switch (type) {
    case Scroll::StepBackward: viewer_.scrollTo(viewer_.topLine() - 1); break;
    case Scroll::StepForward: viewer_.scrollTo(viewer_.topLine() + 1); break;
    case Scroll::PageBackward: viewer_.scrollTo(viewer_.topLine() - page); break;
    case Scroll::PageForward: viewer_.scrollTo(viewer_.topLine() + page); break;
    case Scroll::WheelUp: viewer_.scrollTo(viewer_.topLine() - 3); break;
    case Scroll::WheelDown: viewer_.scrollTo(viewer_.topLine() + 3); break;
    // Steps, pages and the wheel start from the viewer's top line; whatever remains takes the
    // position the bar itself reports.
    default: viewer_.scrollTo(scrollbar_.getValue()); break;
  }
}

}  // namespace ferret
