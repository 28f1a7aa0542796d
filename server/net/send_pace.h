#pragma once
// The rate of the slow fault: how many bytes of a paced response may go out
// now, and when the next ones may. Bytes go in steps of a twentieth of the
// rate (at least one byte), each step once the previous one has had its
// time, so a rate of 100 sends 5 bytes every 50 ms.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ferret {

using ServerClock = std::chrono::steady_clock;

/// Steps per second of a paced send.
inline constexpr std::uint32_t kPaceStepsPerSecond = 20;

/// Pacing of one connection's output.
class SendPace {
 public:
  explicit SendPace(std::uint32_t bytesPerSecond);

  /// Bytes that may be sent at now: one step, or 0 before next().
  std::size_t allowance(ServerClock::time_point now) const;
  /// Records that bytes went out at now; the next step waits bytes / rate.
  void sent(std::size_t bytes, ServerClock::time_point now);
  /// When the next step may go.
  ServerClock::time_point next() const { return next_; }

 private:
  std::uint32_t bytesPerSecond_;
  std::size_t step_;
  ServerClock::time_point next_{};
};

}  // namespace ferret
