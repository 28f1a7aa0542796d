#pragma once
// One client connection of the server loop: a non-blocking socket, the bytes
// received but not yet framed, the complete requests waiting to be answered
// and the output not yet written.
//
// Requests are answered in the order they arrive, one batch at a time
// (busy() while a worker has it). Input is read only while nothing waits:
// no complete request, no batch being answered, and at most kOutputBound
// bytes unsent; so a client that pipelines or never reads costs at most a
// read chunk, one batch's answers and the bound. After the client's end of
// input the requests already received are still answered and their answers
// written before the connection closes.
//
// The idle clock restarts when a complete request arrives, when a batch of
// answers comes back, when the output has all been written and when a
// paced step goes out; bytes that never make a request do not restart it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "server/answer/request_handler.h"
#include "server/net/send_pace.h"

namespace ferret {

/// Bytes read from a socket in one call.
inline constexpr std::size_t kReadChunk = 64 * 1024;

/// One received message, header and body.
using RequestMessage = std::vector<std::uint8_t>;

/// A client connection.
class Connection {
 public:
  Connection(int descriptor, std::string peer, std::string peerHost, std::uint64_t serial);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int descriptor() const { return descriptor_; }
  /// HOST:PORT of the client, for the log.
  const std::string& peer() const { return peer_; }
  /// The client's address without the port, for the per-peer cap.
  const std::string& peerHost() const { return peerHost_; }
  /// A number no other connection of this server has had.
  std::uint64_t serial() const { return serial_; }

  /// Reads what has arrived into the input buffer; false when the socket
  /// failed. The client's end of input sets ended().
  bool receive();
  /// Writes what output may go at now (paced output at its rate); false
  /// when the socket failed.
  bool flush(ServerClock::time_point now);

  bool wantsInput(std::size_t outputBound) const {
    return !closing_ && !ended_ && !busy_ && requests_.empty() && unsent() <= outputBound;
  }
  /// True when the requests waiting may go to a worker.
  bool readyToAnswer(std::size_t outputBound) const {
    return !busy_ && !stalled_ && !requests_.empty() && unsent() <= outputBound;
  }
  bool hasOutput() const { return written_ < output_.size(); }
  std::size_t unsent() const { return output_.size() - written_; }
  /// True when only the pace holds the output back (no need to wait for the socket).
  bool pacedOutputWaiting(ServerClock::time_point now) const;
  /// When the next paced step may go, if output waits for its pace.
  std::optional<ServerClock::time_point> nextPacedSend() const;
  /// True once the connection has nothing left to do: closing or at the end
  /// of its input, with no request, batch or output left.
  bool finished() const;

  /// Appends output; paced output goes at pace's rate.
  void queue(const std::vector<std::uint8_t>& bytes, const SendPace* pace = nullptr);
  /// Reads nothing more; closes once the output has been written.
  void closeWhenFlushed() { closing_ = true; }
  bool closing() const { return closing_; }
  bool ended() const { return ended_; }

  std::vector<std::uint8_t>& input() { return input_; }
  std::deque<RequestMessage>& requests() { return requests_; }
  ConnectionLimits& limits() { return limits_; }
  bool busy() const { return busy_; }
  void setBusy(bool busy) { busy_ = busy; }
  bool stalled() const { return stalled_; }
  /// Answers nothing from now on: what is waiting and what arrives is dropped.
  void stall();
  /// Closes the connection at the end of the loop's pass, whatever is left.
  void drop() { dropped_ = true; }
  bool dropped() const { return dropped_; }
  ServerClock::time_point lastActivity() const { return lastActivity_; }
  /// "DATABASE\nID" of the last document retrieved here ("" when the last answer was none).
  const std::string& lastRetrieval() const { return lastRetrieval_; }
  void setLastRetrieval(std::string key) { lastRetrieval_ = std::move(key); }
  /// Restarts the idle clock.
  void touch(ServerClock::time_point now) { lastActivity_ = now; }

 private:
  int descriptor_;
  std::string peer_;
  std::string peerHost_;
  std::uint64_t serial_;
  std::vector<std::uint8_t> input_;
  std::deque<RequestMessage> requests_;
  std::vector<std::uint8_t> output_;
  std::size_t written_ = 0;
  std::size_t pacedEnd_ = 0;  // output_ up to here goes at pace_'s rate
  std::optional<SendPace> pace_;
  bool closing_ = false;
  bool ended_ = false;
  bool busy_ = false;
  bool stalled_ = false;
  bool dropped_ = false;
  ConnectionLimits limits_;
  ServerClock::time_point lastActivity_;
  std::string lastRetrieval_;
};

}  // namespace ferret
