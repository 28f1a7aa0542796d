#pragma once
// The help window: one topic of the help file at a time, in a modal window.
//
// The topic is laid out for the window's width. Up, Down, PgUp, PgDn, Home
// and End (and the mouse wheel and the scroll bar) scroll; Tab and Shift-Tab
// select the next or previous cross-reference, scrolling it into view; Enter
// or a left click on a cross-reference shows its topic; Backspace goes back
// to the topic shown before; Esc closes the window. A file that is not a
// help file, or has no topic for the context, shows the no-help text.

#include <optional>
#include <vector>

#include <final/final.h>

#include "app/help_file.h"
#include "app/help_layout.h"
#include "ui/modal_dialog.h"

namespace ferret {

/// The text area of the help window.
class THelpViewer final : public finalcut::FWidget {
 public:
  explicit THelpViewer(finalcut::FWidget* parent);

  /// Shows topic context of file (null: the no-help text), forgetting nothing
  /// of the history.
  void showTopic(const HelpFile* file, HelpContext context);
  /// Follows the selected cross-reference, remembering the current topic.
  void followSelected();
  /// Shows the topic shown before the last followed cross-reference.
  void goBack();
  void selectNextLink(bool forward);
  void scrollTo(int topLine);

  int topLine() const { return top_; }
  int maximumTopLine() const;
  const HelpLayout& layout() const { return layout_; }
  /// The context of the topic shown (also when it has no topic).
  HelpContext context() const { return context_; }

  /// Called after the view scrolled, so the scroll bar can follow.
  std::function<void()> scrolled;

 private:
  void draw() override;
  void adjustSize() override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onWheel(finalcut::FWheelEvent* event) override;
  void relayout();
  void drawLine(std::size_t line, int row);
  void showSelected();
  bool handleScrollKey(finalcut::FKey key);

  const HelpFile* file_ = nullptr;
  HelpContext context_ = hcNoContext;
  std::vector<HelpContext> history_;
  HelpLayout layout_;
  int top_ = 0;
  int selected_ = -1;
};

/// The modal help window.
class THelpWindow final : public TModalDialog {
 public:
  /// Shows topic context of file; file may be null (no help file).
  THelpWindow(finalcut::FWidget* parent, const HelpFile* file, HelpContext context);

  THelpViewer& viewer() { return viewer_; }

 private:
  void initLayout() override;
  void adjustSize() override;
  void syncScrollbar();
  void cb_scrollbarChanged();

  THelpViewer viewer_{this};
  finalcut::FScrollbar scrollbar_{finalcut::Orientation::Vertical, this};
};

}  // namespace ferret
