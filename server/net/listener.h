#pragma once
// The listening socket: bound to HOST:PORT, non-blocking, close-on-exec.

#include <cstdint>
#include <string>

namespace ferret {

/// Connections waiting to be accepted.
inline constexpr int kListenBacklog = 64;

/// A listening socket that closes itself.
class Listener {
 public:
  Listener() = default;
  ~Listener();
  Listener(Listener&& other) noexcept;
  Listener& operator=(Listener&& other) noexcept;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  /// Binds and listens on host:port (port 0: any free port). false with error set on failure.
  bool open(const std::string& host, std::uint16_t port, std::string& error);

  int descriptor() const { return descriptor_; }
  /// The bound address as HOST:PORT with the real port ("[::1]:4000" for IPv6).
  const std::string& address() const { return address_; }

 private:
  int descriptor_ = -1;
  std::string address_;
};

/// HOST:PORT of a socket address (IPv4 or IPv6) given as raw sockaddr storage.
std::string describeAddress(const void* sockaddrStorage);
/// HOST alone (an IPv6 address without brackets); "unknown" for other families.
std::string describeHost(const void* sockaddrStorage);

}  // namespace ferret
