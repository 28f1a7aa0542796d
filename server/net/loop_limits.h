#pragma once
// The limits of the server loop and their defaults (the options of the same
// names in server_options.h set them).

#include <cstddef>

namespace ferret {

/// Clients served at once; further ones wait in the listen backlog.
inline constexpr std::size_t kDefaultMaxConnections = 512;
inline constexpr std::size_t kMaxMaxConnections = 65536;
/// Connections from one peer address at once; more are closed on arrival.
inline constexpr std::size_t kDefaultMaxPerPeer = 32;
/// Threads that answer requests beside the loop (the server's default is
/// defaultWorkerThreads(), one per core up to kMaxDefaultWorkerThreads).
inline constexpr std::size_t kDefaultWorkerThreads = 4;
inline constexpr std::size_t kMaxDefaultWorkerThreads = 16;
inline constexpr std::size_t kMaxWorkerThreads = 64;

/// One worker per core of the machine, at least 2, at most kMaxDefaultWorkerThreads.
std::size_t defaultWorkerThreads();
/// Unsent output above which a connection's further requests wait (and its
/// input is not read) until the client has taken some of it.
inline constexpr std::size_t kOutputBound = 64 * 1024;
/// How long accepting stays paused after the process ran out of descriptors
/// when no connection closes in the meantime.
inline constexpr int kAcceptRetryMilliseconds = 1000;

}  // namespace ferret
