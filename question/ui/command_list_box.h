#pragma once
// A one-column list of texts with its own vertical scroll bar, and a command
// that a double-click sends.
//
// The list shows the lines of a collection it does not own (a vector of
// 8-bit texts), as many as its height gives it; it draws no frame. Up,
// Down, PgUp, PgDn, Home and End move the cursor, the scroll bar and the
// mouse wheel move it too. A click focuses the list and the line under the
// mouse; a double-click on a line then posts the list's command, which acts
// on that line. Enter posts the enter command (the window's default
// button). A list may light the words of a question in its lines
// (lightWords), as the Results list does; the cursor line keeps its colours.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <final/final.h>

#include "desktop/commands.h"
#include "desktop/help_context_holder.h"
#include "desktop/list_cursor.h"
#include "words/question_words.h"

namespace ferret {

/// A list box that sends a command on double-click.
class TCommandListBox final : public finalcut::FWidget, public HelpContextHolder {
 public:
  /// A list at position with size (1-based, in the parent's client area),
  /// sending command on double-click and enterCommand on Enter.
  TCommandListBox(finalcut::FWidget* parent, Command command, Command enterCommand);

  /// Shows lines (not owned; null: nothing) and calls refresh.
  void setLines(const std::vector<std::string>* lines);
  /// Puts the list's scroll bar in place beside it (not owned).
  void attachScrollbar(finalcut::FScrollbar* scrollbar);
  /// After the collection changed: range = its count, focus on the first
  /// line, redraw.
  void refresh();
  /// Lights the words of question in the lines from now on (empty: none).
  void lightWords(std::string_view question);

  /// Sets the scroll bar's range, page and value from the list (also after
  /// the scroll bar was placed).
  void syncScrollbar();

  const ListCursor& cursor() const { return cursor_; }
  Command command() const { return command_; }

  /// Moves the cursor as the key would; false for a key the list does not use.
  bool moveByKey(finalcut::FKey key);

  void setGeometry(const finalcut::FPoint& position, const finalcut::FSize& size, bool adjust = true) override;

 private:
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onMouseDoubleClick(finalcut::FMouseEvent* event) override;
  void onWheel(finalcut::FWheelEvent* event) override;
  void onFocusIn(finalcut::FFocusEvent* event) override;
  void onFocusOut(finalcut::FFocusEvent* event) override;
  void drawRow(std::size_t row);
  void drawLitRow(const finalcut::FString& text, const std::vector<bool>& lit);
  void cursorMoved();
  void cb_scrollbarChanged();
  std::size_t lineCount() const { return lines_ != nullptr ? lines_->size() : 0; }

  Command command_;
  Command enterCommand_;
  const std::vector<std::string>* lines_ = nullptr;
  finalcut::FScrollbar* scrollbar_ = nullptr;
  ListCursor cursor_{1};
  std::unique_ptr<QuestionWords> litWords_;  // null: nothing lit
};

}  // namespace ferret
