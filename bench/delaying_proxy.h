#pragma once
// A TCP proxy on 127.0.0.1 that holds every piece of data for a fixed time
// in each direction, so that a request and its answer take one round trip of
// 2 x delay more than without it: the benchmarks' stand-in for a slow
// network. Each accepted connection gets its own connection to the target
// and two threads, one per direction; the proxy stops and joins everything
// when it is destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferret {

class DelayingProxy {
 public:
  /// Forwards to 127.0.0.1:targetPort, holding data delay in each direction.
  /// The connections to the target come from 127.0.0.<peer>, so that proxies
  /// with different peers look like different clients to the target (whose
  /// connections per client are limited).
  DelayingProxy(std::uint16_t targetPort, std::chrono::milliseconds delay, int peer = 1)
      : target_(targetPort), delay_(delay), peer_(peer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback(0);
    // Should the bind fail, listen picks a free port of its own, which getsockname tells.
    (void)::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 256);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~DelayingProxy() {
    stopping_ = true;
    acceptor_.join();
    ::close(listener_);
    const std::lock_guard lock(mutex_);
    for (std::thread& t : threads_)
      t.join();
  }
  DelayingProxy(const DelayingProxy&) = delete;
  DelayingProxy& operator=(const DelayingProxy&) = delete;

  std::string port() const { return std::to_string(port_); }

 private:
  static sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void acceptLoop() {
    while (!stopping_) {
      pollfd entry{listener_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0)
        continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in from = loopback(0);
      from.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(peer_));
      // Without its own address the connection comes from 127.0.0.1, as a peer 1 proxy's does.
      (void)::bind(server, reinterpret_cast<sockaddr*>(&from), sizeof from);
      sockaddr_in address = loopback(target_);
      if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        ::close(server);
        continue;
      }
      const int on = 1;
      ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      // The write direction of each end closes when its reader sees the end;
      // the last of the two threads closes both descriptors.
      auto* shared = new std::atomic<int>(2);
      const std::lock_guard lock(mutex_);
      threads_.emplace_back([this, client, server, shared] { forward(client, server, shared); });
      threads_.emplace_back([this, client, server, shared] { forward(server, client, shared); });
    }
  }

  // Copies from one descriptor to the other, each piece written delay_ after
  // it was read, until the reading side ends or the proxy stops.
  void forward(int from, int to, std::atomic<int>* shared) {
    std::vector<char> buffer(65536);
    while (!stopping_) {
      pollfd entry{from, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0)
        continue;
      const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
      if (n <= 0)
        break;
      std::this_thread::sleep_for(delay_);
      std::size_t sent = 0;
      while (sent < static_cast<std::size_t>(n)) {
        const ssize_t w = ::send(to, buffer.data() + sent, static_cast<std::size_t>(n) - sent, MSG_NOSIGNAL);
        if (w <= 0)
          break;
        sent += static_cast<std::size_t>(w);
      }
    }
    ::shutdown(to, SHUT_WR);
    if (--*shared == 0) {
      ::close(from);
      ::close(to);
      delete shared;
    }
  }

  std::uint16_t target_;
  std::chrono::milliseconds delay_;
  int peer_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::list<std::thread> threads_;
};

}  // namespace ferret
