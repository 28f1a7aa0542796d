#include "session/socket_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace ferret {

int Deadline::remainingMilliseconds() const {
  using namespace std::chrono;
  const auto left = end_ - steady_clock::now();
  if (left <= steady_clock::duration::zero())
    return 0;
  const auto ms = duration_cast<milliseconds>(left + milliseconds{1} - steady_clock::duration{1});
  return ms.count() > 0 ? static_cast<int>(ms.count()) : 1;
}

WaitOutcome waitForDescriptor(int descriptor, short events, const Deadline& deadline, const StopCheck* stop) {
  const bool checked = stop != nullptr && *stop;
  const int slice = static_cast<int>(kStopCheckInterval.count());
  for (;;) {
    if (checked && (*stop)())
      return WaitOutcome::kStopped;
    const int left = deadline.remainingMilliseconds();
    if (left == 0)
      return WaitOutcome::kTimedOut;
    pollfd entry{descriptor, events, 0};
    const int n = ::poll(&entry, 1, checked ? std::min(left, slice) : left);
    if (n > 0)
      return WaitOutcome::kReady;  // also on POLLERR/POLLHUP: the next I/O call says which
    if (n == 0)
      continue;  // re-check the deadline (poll may wake a little early) and the stop
    if (errno != EINTR)
      return WaitOutcome::kFailed;
  }
}

}  // namespace ferret
