#pragma once
// The real ferret-server, started for one test on an ephemeral port, and a
// minimal client that speaks the framing over a socket.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/answer/message_framer.h"
#include "tests/server/protocol_messages.h"
#include "tests/support/child_process.h"
#include "transport/transport_header.h"

namespace ferret::testing {

/// How long a test waits for the server before it fails.
inline constexpr int kWaitMilliseconds = 10000;

inline std::string serverBinary() { return std::string(FERRET_BINARY_DIR) + "/server/ferret-server"; }

/// Reads from descriptor until a line end or the wait runs out.
inline std::optional<std::string> readLine(int descriptor, std::string& pending, int waitMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watched{descriptor, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
      return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n <= 0)
      return std::nullopt;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

/// A running ferret-server; ended with SIGKILL when the test ends unless it
/// has exited.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& arguments) : child_(serverBinary(), arguments) {
    EXPECT_TRUE(child_.started());
  }

  /// Waits for "listening on HOST:PORT" and returns the port (0 when it never came).
  std::uint16_t waitUntilListening() {
    const auto line = nextLine();
    if (!line || line->rfind("listening on ", 0) != 0) {
      ADD_FAILURE() << "no listening line, got: " << line.value_or("(nothing)") << "\nstderr: " << errorOutput();
      return 0;
    }
    return static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
  }

  /// The next line of standard output.
  std::optional<std::string> nextLine(int waitMilliseconds = kWaitMilliseconds) {
    return readLine(child_.output(), pendingOut_, waitMilliseconds);
  }

  /// The next log line containing text, skipping others.
  std::optional<std::string> lineContaining(const std::string& text) {
    while (auto line = nextLine())
      if (line->find(text) != std::string::npos)
        return line;
    return std::nullopt;
  }

  /// The next line of standard error containing text, skipping others.
  std::optional<std::string> errorLineContaining(const std::string& text) {
    while (auto line = readLine(child_.error(), pendingErr_, kWaitMilliseconds))
      if (line->find(text) != std::string::npos)
        return line;
    return std::nullopt;
  }

  /// Sends signal without waiting for anything.
  void signal(int number) const { child_.signal(number); }

  /// Sends signal and returns the exit status (-1 when it did not exit normally in time).
  int stop(int signal = SIGTERM) {
    child_.signal(signal);
    return waitForExit();
  }

  int waitForExit() { return child_.waitForExit(std::chrono::milliseconds(kWaitMilliseconds)).value_or(-1); }

  pid_t pid() const { return child_.pid(); }

  /// Everything the server wrote to standard error so far (waits for it to close when it has exited).
  std::string errorOutput() {
    std::string text;
    char buffer[4096];
    pollfd watched{child_.error(), POLLIN, 0};
    while (::poll(&watched, 1, child_.exited() ? 1000 : 50) > 0) {
      const ssize_t n = ::read(child_.error(), buffer, sizeof buffer);
      if (n <= 0)
        break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  ChildProcess child_;
  std::string pendingOut_;
  std::string pendingErr_;
};

/// What arrived in answer to one request.
struct Received {
  std::string stray;       // bytes before the header's first '0'
  std::string header;      // the 25 header bytes
  Bytes body;
  bool complete = false;   // the whole announced body arrived
};

/// A client socket with waits of kWaitMilliseconds.
class TestClient {
 public:
  /// Connects to 127.0.0.1:port, from source when given (any 127.x.y.z address).
  explicit TestClient(std::uint16_t port, const char* source = nullptr) {
    descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (source != nullptr) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, source, &local.sin_addr);
      EXPECT_EQ(::bind(descriptor_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    EXPECT_TRUE(connected_);
  }
  ~TestClient() { ::close(descriptor_); }

  void sendRaw(const std::string& bytes) const {
    EXPECT_EQ(::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }

  /// body behind the client's transport header.
  static std::string framed(const Bytes& body) {
    std::string message(kTransportHeaderSize, ' ');
    writeTransportHeader(message.data(), static_cast<long>(body.size()), kClientMessageType, kClientServerName,
                         kClientCompression, kClientEncoding, kClientHeaderVersion);
    message.append(body.begin(), body.end());
    return message;
  }

  /// Sends body behind the client's transport header.
  void send(const Bytes& body) const { sendRaw(framed(body)); }

  /// Sends as much of bytes as the socket takes without waiting; the count sent.
  std::size_t sendWithoutWaiting(const std::string& bytes) const {
    const ssize_t n = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }

  /// Ends the client's output (the server sees the end of input) and keeps reading.
  void shutdownOutput() const { ::shutdown(descriptor_, SHUT_WR); }

  int descriptor() const { return descriptor_; }

  /// One byte, or nullopt on close, error or when the wait runs out.
  std::optional<char> readByte(int waitMilliseconds = kWaitMilliseconds) const {
    pollfd watched{descriptor_, POLLIN, 0};
    if (::poll(&watched, 1, waitMilliseconds) <= 0)
      return std::nullopt;
    char byte;
    if (::recv(descriptor_, &byte, 1, 0) != 1)
      return std::nullopt;
    return byte;
  }

  /// Reads a response as the client does: stray bytes up to '0', the header, the body.
  Received receive() const {
    Received received;
    std::optional<char> byte;
    while ((byte = readByte()) && *byte != '0')
      received.stray.push_back(*byte);
    if (!byte)
      return received;
    received.header.push_back('0');
    while (received.header.size() < static_cast<std::size_t>(kTransportHeaderSize) && (byte = readByte()))
      received.header.push_back(*byte);
    if (received.header.size() < static_cast<std::size_t>(kTransportHeaderSize))
      return received;
    const auto length = static_cast<std::size_t>(readTransportHeader(received.header.data()));
    while (received.body.size() < length && (byte = readByte()))
      received.body.push_back(static_cast<std::uint8_t>(*byte));
    received.complete = received.body.size() == length;
    return received;
  }

  /// True when the server has closed the connection (waits for it).
  bool closedByServer() const {
    pollfd watched{descriptor_, POLLIN, 0};
    if (::poll(&watched, 1, kWaitMilliseconds) <= 0)
      return false;
    char byte;
    return ::recv(descriptor_, &byte, 1, 0) <= 0;
  }

  /// True when something has arrived by now (no wait).
  bool hasData() const {
    pollfd watched{descriptor_, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
  }

 private:
  int descriptor_ = -1;
  bool connected_ = false;
};

}  // namespace ferret::testing
