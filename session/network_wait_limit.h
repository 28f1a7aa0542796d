#pragma once
// The time limit of every wait on the network.
//
// Resolving a name, establishing a connection, waiting for received data and
// waiting for room to send each end within this limit; no call of the session
// blocks longer. Tests shorten it to exercise the time-outs quickly.

#include <chrono>

namespace ferret {

/// The limit the program runs with: 30 seconds per wait.
inline constexpr std::chrono::milliseconds kDefaultNetworkWaitLimit{30'000};

/// The limit in force.
std::chrono::milliseconds networkWaitLimit();

/// Replaces the limit (values below 1 ms count as 1 ms) and returns the previous one.
std::chrono::milliseconds setNetworkWaitLimit(std::chrono::milliseconds limit);

}  // namespace ferret
