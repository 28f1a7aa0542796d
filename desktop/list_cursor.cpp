/*
 * Keeps the focus and the scroll offset consistent: move() and end() work out a target line and
 * hand it to focus(), which clamps it and shifts the top line just enough.
 */
#include "desktop/list_cursor.h"

#include <algorithm>

namespace ferret {

ListCursor::ListCursor(std::size_t rows) : rows_(std::max<std::size_t>(rows, 1)) {}

void ListCursor::reset(std::size_t count) {
  count_ = count;
  focused_ = 0;
  top_ = 0;
}

void ListCursor::focus(std::size_t line) {
  if (count_ == 0)
    return;
  focused_ = std::min(line, count_ - 1);
  if (focused_ < top_)
    top_ = focused_;
  else if (focused_ >= top_ + rows_)
    top_ = focused_ - rows_ + 1;
}

void ListCursor::move(long delta) {
  if (count_ == 0)
    return;
  if (delta < 0) {
    const auto back = static_cast<std::size_t>(-delta);
    // Compared before subtracting, because the unsigned line number would wrap below 0.
    focus(back >= focused_ ? 0 : focused_ - back);
  } else {
    const auto ahead = static_cast<std::size_t>(delta);
    focus(ahead >= count_ - focused_ ? count_ - 1 : focused_ + ahead);
  }
}

void ListCursor::end() {
  if (count_ > 0)
    focus(count_ - 1);
}

std::optional<std::size_t> ListCursor::lineAtRow(std::size_t row) const {
  if (row >= rows_ || top_ + row >= count_)
    return std::nullopt;
  return top_ + row;
}

std::optional<std::size_t> ListCursor::focused() const {
  if (count_ == 0)
    return std::nullopt;
  return focused_;
}

}  // namespace ferret
