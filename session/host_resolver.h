#pragma once
// Turning a server text (a host name, a dotted IPv4 address or an IPv6
// address) into the socket addresses to try, within a time limit.

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ferret {

/// One address a TCP connection can be attempted to.
struct SocketAddress {
  sockaddr_storage storage;
  socklen_t length;
  int family;
};

/// The outcome of a resolution: the addresses in the resolver's order of
/// preference, or none and a description of the failure.
struct ResolvedHost {
  std::vector<SocketAddress> addresses;
  std::string error;
};

/// Resolves host for TCP port. Numeric addresses are converted at once; a name
/// lookup that has not finished within limit fails with "Name lookup timed out".
ResolvedHost resolveHost(const char* host, std::uint16_t port, std::chrono::milliseconds limit);

}  // namespace ferret
