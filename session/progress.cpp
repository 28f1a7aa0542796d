/*
 * Forwards progress steps and abort queries to one process-wide display, held by pointer and not
 * owned; without one, steps are dropped and transferAborted() returns 0.
 */
#include "session/progress.h"

#include <utility>

namespace ferret {
namespace {

ProgressDisplay* installedDisplay = nullptr;

}  // namespace

ProgressDisplay* setProgressDisplay(ProgressDisplay* display) {
  return std::exchange(installedDisplay, display);
}

void showProgress(std::int16_t steps) {
  if (installedDisplay != nullptr)
    installedDisplay->showProgress(steps);
}

std::int16_t transferAborted() {
  return installedDisplay != nullptr ? installedDisplay->transferAborted() : 0;
}

}  // namespace ferret
