#pragma once
// Bounded waits on one descriptor: a deadline and a poll that honours it.

#include <chrono>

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
enum class WaitOutcome { kReady, kTimedOut, kFailed };

/// Waits until descriptor reports one of events (POLLIN, POLLOUT) or an error
/// or hang-up condition, or the deadline passes. Interrupted polls are resumed.
WaitOutcome waitForDescriptor(int descriptor, short events, const Deadline& deadline);

}  // namespace ferret
