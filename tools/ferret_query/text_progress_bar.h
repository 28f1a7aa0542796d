#pragma once
// A transfer's progress as a bar on a terminal line (standard error):
//
//   [#################.........................]  42%
//
// Each showProgress(steps) call is one step of a transfer of steps steps, so
// the bar advances by 1/steps of its width; showProgress(-1) ends the line. The bar is redrawn only when the percentage changes. An interrupt
// (Ctrl-C) while a transfer runs is taken as the user's request to stop.

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "session/progress.h"

namespace ferret {

inline constexpr int kProgressBarWidth = 40;

class TextProgressBar : public ProgressDisplay {
 public:
  /// live: redraw in place while the transfer runs (out is a terminal).
  TextProgressBar(std::FILE* out, bool live) : out_(out), live_(live) {}

  void showProgress(std::int16_t steps) override;
  std::int16_t transferAborted() const override { return aborted_; }

  /// The share of the transfer done so far, 0 to 1.
  double done() const { return done_; }

  /// Called from the interrupt handler; makes the next step report an abort.
  static void requestStop() { stopRequested_ = 1; }

 private:
  void draw(int percent);
  int percentDone() const;

  std::FILE* out_;
  bool live_;
  double done_ = 0;
  int shownPercent_ = -1;
  std::int16_t aborted_ = 0;
  static volatile std::sig_atomic_t stopRequested_;
};

}  // namespace ferret
