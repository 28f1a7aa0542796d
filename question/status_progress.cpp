#include "question/status_progress.h"

#include <algorithm>
#include <cmath>

namespace ferret {

int StatusProgress::append(int count) {
  // The bar's text has room for kBarWidth blocks; a transfer that owes more
  // (a retried message reports its blocks twice) keeps the bar full.
  blocks_ = std::min(kBarWidth, blocks_ + count);
  drawn_ += count;
  return count;
}

int StatusProgress::step(std::int16_t steps) {
  if (steps <= 0)
    return 0;
  const double owed = static_cast<double>(kBarWidth) / steps + carry_;
  const int whole = static_cast<int>(std::floor(owed));
  if (whole == 0) {
    carry_ = owed;
    return 0;
  }
  carry_ = 0;
  return append(whole);
}

int StatusProgress::finish() {
  const int appended = append(std::max(0, kBarWidth - drawn_));
  drawn_ = 0;
  return appended;
}

void StatusProgress::abort() {
  blocks_ = 0;
  transferAborted_ = -1;
}

}  // namespace ferret
