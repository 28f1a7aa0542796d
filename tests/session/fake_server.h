#pragma once
// A scripted WAIS server for the session tests: a listening socket on an
// ephemeral port of 127.0.0.1, served by one thread. Each accepted connection
// runs the next script of the list; every message the client sends is
// recorded byte for byte. Connections beyond the scripts are closed at once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ferret::testing {

/// The server side of one accepted connection, handed to a script.
class FakeConnection {
 public:
  FakeConnection(int descriptor, std::function<void(const std::string&)> record)
      : descriptor_(descriptor), record_(std::move(record)) {}

  /// Reads one framed message (25-byte header and the body it announces),
  /// records it and returns it; nullopt when the client closed or 5 s passed.
  std::optional<std::string> readMessage();
  /// Sends bytes as they are.
  void send(const std::string& bytes);
  /// Ends the server's direction of the stream (the client reads end of stream).
  void halfClose();
  /// Reads and discards until the client closes (at most 5 s).
  void waitForClientClose();
  /// Sends bytes one at a time, interval apart, over and over, until the
  /// client closes (at most 5 s).
  void trickle(const std::string& bytes, int intervalMilliseconds);

 private:
  bool readExactly(char* destination, std::size_t size);

  int descriptor_;
  std::function<void(const std::string&)> record_;
};

using ConnectionScript = std::function<void(FakeConnection&)>;

/// The listening server; stops and joins its thread on destruction.
class FakeServer {
 public:
  explicit FakeServer(std::vector<ConnectionScript> scripts);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string portText() const { return std::to_string(port_); }
  /// Waits (at most 5 s) until every script has finished.
  void waitUntilDone();
  /// Messages received so far on each connection, in order.
  std::vector<std::vector<std::string>> received();
  /// Number of connections accepted so far.
  int connectionsAccepted() const { return accepted_.load(); }

 private:
  void serve();
  void runScript(std::size_t index, int fd);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::vector<ConnectionScript> scripts_;
  std::mutex mutex_;
  std::condition_variable scriptFinished_;
  std::vector<std::vector<std::string>> received_;
  std::atomic<int> accepted_{0};
  int finished_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> activeDescriptor_{-1};
  std::thread thread_;
};

/// A body framed with a transport header announcing its length.
std::string framed(const std::string& body);
/// A transport header announcing length, with no body.
std::string headerFor(long length);

}  // namespace ferret::testing
