#include "tools/ferret_query/text_progress_bar.h"

#include <algorithm>
#include <string>

namespace ferret {
namespace {

constexpr double kRoundingAllowance = 1e-6;

}  // namespace

volatile std::sig_atomic_t TextProgressBar::stopRequested_ = 0;

void TextProgressBar::draw(int percent) {
  if (percent == shownPercent_)
    return;
  shownPercent_ = percent;
  const int filled = percent * kProgressBarWidth / 100;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kProgressBarWidth - filled), '.');
  std::fprintf(out_, "\r[%s] %3d%%", bar.c_str(), percent);
  std::fflush(out_);
}

int TextProgressBar::percentDone() const {
  // The steps of a whole transfer add up to 1; allow for rounding on the way.
  return static_cast<int>(done_ * 100 + kRoundingAllowance);
}

void TextProgressBar::showProgress(std::int16_t steps) {
  if (steps <= 0) {
    // The bar shows what arrived: a transfer that failed or was stopped is
    // not drawn as complete.
    if (!live_ && done_ > 0)
      draw(percentDone());
    if (shownPercent_ >= 0)
      std::fputc('\n', out_);
    std::fflush(out_);
    done_ = 0;
    shownPercent_ = -1;
    return;
  }
  aborted_ = stopRequested_ ? kTransferAbortRequested : kTransferContinues;
  done_ = std::min(1.0, done_ + 1.0 / steps);
  if (live_)
    draw(percentDone());
}

}  // namespace ferret
