#pragma once
// The one TCP connection to a server, over POSIX sockets.
//
// The descriptor is non-blocking; every wait (establishment, received data,
// room to send) is a poll bounded by networkWaitLimit(), so no call blocks
// longer than the limit. Received bytes are taken from the socket in large
// reads into an input buffer of kConnectionInputBufferSize bytes and handed out
// from there, so the receive loop's small reads cost no system calls.
//
// The connection knows only bytes: framing and messages are the caller's.
//
// status(), set when a wait ends:
//    0 ready (the wait succeeded)
//    1 closed by the server (end of stream, nothing buffered)
//   -1 failed: refused, reset, timed out, unresolvable, or not connected;
//      errorText() describes it.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "session/socket_wait.h"

namespace ferret {

inline constexpr std::size_t kConnectionInputBufferSize = 32768;

/// How long a connection must have received nothing (since it was
/// established or since its last received bytes) before write() looks
/// whether the server has closed it.
inline constexpr std::chrono::milliseconds kQuietBeforeCloseCheck{100};

/// Connection status values.
inline constexpr std::int16_t kConnectionReady = 0;
inline constexpr std::int16_t kConnectionClosed = 1;
inline constexpr std::int16_t kConnectionFailed = -1;

/// The error text of a wait ended by the stop check.
inline constexpr const char* kStoppedText = "Stopped by the user";

/// A TCP connection with bounded waits and buffered input.
class TcpConnection {
 public:
  TcpConnection() = default;
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;
  ~TcpConnection();

  /// True while a descriptor is open.
  bool isActive() const { return descriptor_ >= 0; }

  /// Closes the descriptor (if any) and drops buffered input.
  void close();
  /// Closes the connection and keeps reason as the error text.
  void close(const std::string& reason);

  /// Resolves host (name, dotted IPv4 or IPv6 address) and connects to port,
  /// trying each address in turn, all within one wait limit. True when
  /// established (status 0); false with status -1 and an error text otherwise.
  bool connect(const char* host, long port);

  /// Waits until at least one received byte is ready. True when so (status 0);
  /// false with status 1 when the server closed the stream, -1 on an error or
  /// when the limit passed ("Connection timed out").
  bool waitInput();

  /// Sends all size bytes, waiting for room within the limit. Returns the
  /// number of bytes accepted: size, or less when the connection failed.
  /// Nothing is sent (status 1) when the server is known to have closed its
  /// end: the end of stream was read, or the connection has been quiet for
  /// kQuietBeforeCloseCheck and a look at the socket shows the close. Within
  /// a quick run of exchanges there is no look (no system call): a close that
  /// came meanwhile is seen by the next waitInput (status 1).
  std::size_t write(const std::uint8_t* bytes, std::size_t size);

  /// Takes one received byte that has arrived; -1 when none is ready.
  int readByte();

  /// Takes up to size received bytes that have arrived; returns the count
  /// (0 when none is ready). Never waits.
  std::size_t read(std::uint8_t* destination, std::size_t size);

  /// Until endExchange(), every wait also ends once limit has passed from now,
  /// as a time-out does ("Connection timed out").
  void beginExchange(std::chrono::milliseconds limit);
  void endExchange() { exchangeDeadline_.reset(); }

  /// Ends the current exchange as a failed wait does: status -1 with reason
  /// as the error text. Always false.
  bool failExchange(const std::string& reason) { return fail(reason); }

  /// Every wait asks check (not owned; null: none) between slices of at most
  /// kStopCheckInterval; when it answers true the wait fails with status -1,
  /// kStoppedText as the error text and stopped() true.
  void setStopCheck(const StopCheck* check) { stopCheck_ = check; }
  /// True when the last failed wait was ended by the stop check; cleared by
  /// connect and beginExchange.
  bool stopped() const { return stopped_; }
  /// True when the last failed wait ran out of time (status -1, "Connection timed out").
  bool timedOut() const { return timedOut_; }
  /// True when the last connect() reached the server (whatever came after);
  /// false from the start of a connect until it succeeds.
  bool reached() const { return reached_; }

  std::int16_t status() const { return status_; }
  const std::string& errorText() const { return errorText_; }

 private:
  bool fail(const std::string& text);
  bool peerHasClosed();
  bool fillInput();
  Deadline waitDeadline() const;

  int descriptor_ = -1;
  std::int16_t status_ = kConnectionFailed;
  std::string errorText_ = "Not an active socket";
  bool endOfStream_ = false;
  std::size_t inputBegin_ = 0;
  std::size_t inputEnd_ = 0;
  std::optional<Deadline> exchangeDeadline_;
  const StopCheck* stopCheck_ = nullptr;
  bool stopped_ = false;
  bool timedOut_ = false;
  bool reached_ = false;
  std::chrono::steady_clock::time_point lastInput_{};
  std::array<std::uint8_t, kConnectionInputBufferSize> input_{};
};

}  // namespace ferret
