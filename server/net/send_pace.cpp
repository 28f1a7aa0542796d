/*
 * Turns a byte rate into timed steps: sent() sets when the next step is due, and allowance() gives
 * nothing until then.
 */
#include "server/net/send_pace.h"

#include <algorithm>

namespace ferret {

// A rate of 0 counts as 1, which keeps sent() from dividing by zero; rates below 20 still get
// one-byte steps.
SendPace::SendPace(std::uint32_t bytesPerSecond)
    : bytesPerSecond_(std::max<std::uint32_t>(bytesPerSecond, 1)),
      step_(std::max<std::size_t>(bytesPerSecond_ / kPaceStepsPerSecond, 1)) {}

std::size_t SendPace::allowance(ServerClock::time_point now) const { return now < next_ ? 0 : step_; }

void SendPace::sent(std::size_t bytes, ServerClock::time_point now) {
  const auto wait = std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * 1'000'000'000 / bytesPerSecond_);
  next_ = now + std::chrono::duration_cast<ServerClock::duration>(wait);
}

}  // namespace ferret
