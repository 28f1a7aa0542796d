/*
 * Opens the listening TCP socket and writes socket addresses as text. Listener::open resolves the
 * host, tries the resulting addresses in turn through bindAndListen and keeps the first that
 * works, along with the address the socket is really bound to. A Listener owns its descriptor, and
 * a negative value means it has none.
 */
#include "server/net/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ferret {
namespace {

/// Frees a getaddrinfo list.
struct AddressList {
  // The destructor frees the list on each way out of open, including the early return on success.
  addrinfo* first = nullptr;
  ~AddressList() {
    if (first != nullptr)
      freeaddrinfo(first);
  }
};

// Returns a descriptor the caller must close, or -1 with error set to the system's reason.
int bindAndListen(const addrinfo& candidate, std::string& error) {
  const int descriptor = ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                  candidate.ai_protocol);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return -1;
  }
  // Lets a restarted server bind its port again while old connections linger in TIME_WAIT.
  const int yes = 1;
  ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(descriptor, candidate.ai_addr, candidate.ai_addrlen) != 0 || ::listen(descriptor, kListenBacklog) != 0) {
    // errno is read before close, which may change it.
    error = std::strerror(errno);
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::string describeHost(const void* sockaddrStorage) {
  const auto* address = static_cast<const sockaddr*>(sockaddrStorage);
  // The question mark remains if inet_ntop fails.
  char text[INET6_ADDRSTRLEN] = "?";
  if (address->sa_family == AF_INET) {
    ::inet_ntop(AF_INET, &static_cast<const sockaddr_in*>(sockaddrStorage)->sin_addr, text, sizeof text);
    return text;
  }
  if (address->sa_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &static_cast<const sockaddr_in6*>(sockaddrStorage)->sin6_addr, text, sizeof text);
    return text;
  }
  return "unknown";
}

std::string describeAddress(const void* sockaddrStorage) {
  const auto* address = static_cast<const sockaddr*>(sockaddrStorage);
  if (address->sa_family == AF_INET)
    return describeHost(sockaddrStorage) + ":" +
           std::to_string(ntohs(static_cast<const sockaddr_in*>(sockaddrStorage)->sin_port));
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  if (address->sa_family == AF_INET6)
    return "[" + describeHost(sockaddrStorage) + "]:" +
           std::to_string(ntohs(static_cast<const sockaddr_in6*>(sockaddrStorage)->sin6_port));
  return "unknown";
}

Listener::~Listener() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

Listener::Listener(Listener&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), address_(std::move(other.address_)) {}

// The old descriptor passes to other, whose destructor closes it; assigning a listener to itself
// changes nothing.
Listener& Listener::operator=(Listener&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(address_, other.address_);
  return *this;
}

bool Listener::open(const std::string& host, std::uint16_t port, std::string& error) {
  addrinfo hints{};
  // Allows both IPv4 and IPv6 addresses as candidates.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  AddressList addresses;
  const std::string service = std::to_string(port);
  if (const int failure = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses.first); failure != 0) {
    error = "cannot resolve " + host + ": " + gai_strerror(failure);
    return false;
  }
  for (const addrinfo* candidate = addresses.first; candidate != nullptr; candidate = candidate->ai_next) {
    descriptor_ = bindAndListen(*candidate, error);
    if (descriptor_ < 0)
      continue;
    // The address is read back from the socket because port 0 lets the system choose a port, and
    // the text should show the one chosen.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&bound), &length);
    address_ = describeAddress(&bound);
    return true;
  }
  // Each failing candidate overwrites error, so the reason given is that of the last one tried.
  error = "cannot listen on " + host + ":" + service + ": " + error;
  return false;
}

}  // namespace ferret
