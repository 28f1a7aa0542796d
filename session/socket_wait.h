#pragma once
// Bounded waits on one descriptor: a deadline and a poll that honours it.

#include <chrono>
#include <functional>

namespace ferret {

/// A point in time by which a wait must end.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit) : end_(std::chrono::steady_clock::now() + limit) {}
  /// Milliseconds left, rounded up; 0 once the deadline has passed.
  int remainingMilliseconds() const;
  bool passed() const { return remainingMilliseconds() == 0; }
  /// Whichever of this and other comes first.
  Deadline earlierOf(const Deadline& other) const { return end_ <= other.end_ ? *this : other; }

 private:
  std::chrono::steady_clock::time_point end_;
};

/// Outcome of waitForDescriptor.
enum class WaitOutcome { kReady, kTimedOut, kFailed, kStopped };

/// Asked between the slices of a wait; true stops the wait (kStopped).
using StopCheck = std::function<bool()>;

/// The longest slice of a wait between two looks at its StopCheck.
inline constexpr std::chrono::milliseconds kStopCheckInterval{40};

/// Waits until descriptor reports one of events (POLLIN, POLLOUT) or an error
/// or hang-up condition, or the deadline passes. Interrupted polls are resumed.
/// With a stop check (non-null and set), the wait is cut into slices of at
/// most kStopCheckInterval and asks it after each: true ends the wait with
/// kStopped.
WaitOutcome waitForDescriptor(int descriptor, short events, const Deadline& deadline,
                              const StopCheck* stop = nullptr);

}  // namespace ferret
