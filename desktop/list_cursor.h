#pragma once
// Which line of a list is focused and which line shows at the top.
//
// A list box shows `rows` lines of a list of `count` lines, starting at line
// `top`; one line, `focused`, carries the cursor. Moving the cursor scrolls
// just enough to keep it in view. An empty list has no focused line. Line
// numbers are 0-based.

#include <cstddef>
#include <optional>

namespace ferret {

/// The cursor and scroll position of a list view.
class ListCursor {
 public:
  /// A view of `rows` (at least 1) lines over an empty list.
  explicit ListCursor(std::size_t rows);

  /// The list now has count lines: focus and scroll back to the first line.
  void reset(std::size_t count);
  /// Focuses line (clamped to the list), scrolling it into view.
  void focus(std::size_t line);
  /// Moves the focus by delta lines (clamped), scrolling it into view.
  void move(long delta);
  /// A page down or up: the focus moves by one view's height.
  void pageDown() { move(static_cast<long>(rows_)); }
  void pageUp() { move(-static_cast<long>(rows_)); }
  void home() { focus(0); }
  void end();
  /// The line shown in view row (0-based), if any line is there.
  std::optional<std::size_t> lineAtRow(std::size_t row) const;

  std::size_t count() const { return count_; }
  std::size_t rows() const { return rows_; }
  std::size_t top() const { return top_; }
  /// The focused line; none when the list is empty.
  std::optional<std::size_t> focused() const;

 private:
  std::size_t rows_;
  std::size_t count_ = 0;
  std::size_t focused_ = 0;
  std::size_t top_ = 0;
};

}  // namespace ferret
