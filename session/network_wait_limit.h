#pragma once
// The time limit of every wait on the network.
//
// Resolving a name, establishing a connection, waiting for received data and
// waiting for room to send each end within this limit; no call of the session
// blocks longer. One exchange (a request sent and its response received) ends
// within the exchange limit in all, however its waits add up, so a server that
// trickles bytes cannot hold the program for long. Tests shorten both limits
// to exercise the time-outs quickly.

#include <chrono>

namespace ferret {

/// The limit the program runs with: 30 seconds per wait.
inline constexpr std::chrono::milliseconds kDefaultNetworkWaitLimit{30'000};

/// The limit in force.
std::chrono::milliseconds networkWaitLimit();

/// Replaces the limit (values below 1 ms count as 1 ms) and returns the previous one.
std::chrono::milliseconds setNetworkWaitLimit(std::chrono::milliseconds limit);

/// The limit of one whole exchange the program runs with: 120 seconds.
inline constexpr std::chrono::milliseconds kDefaultExchangeTimeLimit{120'000};

/// The exchange limit in force.
std::chrono::milliseconds exchangeTimeLimit();

/// Replaces the exchange limit (values below 1 ms count as 1 ms) and returns the previous one.
std::chrono::milliseconds setExchangeTimeLimit(std::chrono::milliseconds limit);

}  // namespace ferret
