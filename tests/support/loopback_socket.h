#pragma once
// Sockets on 127.0.0.1 at a port the system picks, for the fake servers and
// listeners of the tests and benchmarks.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ferret::testing {

/// A TCP socket bound to 127.0.0.1 at a free port, address set to where it
/// is bound; -1 when a step fails.
inline int bindLoopback(sockaddr_in& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

/// bindLoopback, then listening with room for backlog waiting connections;
/// -1 when a step fails.
inline int listenOnLoopback(sockaddr_in& address, int backlog) {
  const int fd = bindLoopback(address);
  if (fd >= 0 && ::listen(fd, backlog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace ferret::testing
