#pragma once
// One client connection of the server loop: a non-blocking socket with its
// input and output buffers. Requests are answered in the order they arrive;
// no more input is read while an answer is still being written, so a client
// that does not read cannot make the server buffer without bound.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/request_handler.h"

namespace ferret {

using ServerClock = std::chrono::steady_clock;

/// Bytes read from a socket in one call.
inline constexpr std::size_t kReadChunk = 64 * 1024;

/// A client connection.
class Connection {
 public:
  Connection(int descriptor, std::string peer);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& peer() const { return peer_; }

  /// Reads what has arrived into the input buffer; false when the peer has
  /// closed or the socket failed.
  bool receive();
  /// Writes pending output; false when the socket failed.
  bool flush();

  bool hasOutput() const { return written_ < output_.size(); }
  bool wantsInput() const { return !hasOutput() && !closing_; }
  /// True once the connection should be closed: closing and nothing left to write.
  bool finished() const { return closing_ && !hasOutput(); }

  void queue(const std::vector<std::uint8_t>& bytes);
  /// Closes the connection once its output has been written.
  void closeWhenFlushed() { closing_ = true; }

  std::vector<std::uint8_t>& input() { return input_; }
  ConnectionLimits& limits() { return limits_; }
  bool stalled() const { return stalled_; }
  void stall() { stalled_ = true; }
  ServerClock::time_point lastActivity() const { return lastActivity_; }

 private:
  int descriptor_;
  std::string peer_;
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> output_;
  std::size_t written_ = 0;
  bool closing_ = false;
  bool stalled_ = false;
  ConnectionLimits limits_;
  ServerClock::time_point lastActivity_;
};

}  // namespace ferret
