#pragma once
// The network side of ferret-server: one thread, one poll loop over the
// listening socket, the stop signal's pipe and every client connection, all
// non-blocking. Each complete request is recorded (--record), answered by the
// RequestHandler, logged, shaped by the fault mode and queued; a connection
// whose header is not a length, whose announced body exceeds
// kMaxRequestBody, whose answer does not fit, or which has been silent for
// the idle timeout is closed. At most kMaxConnections clients are served at
// once; further ones wait in the listen backlog.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "server/connection.h"
#include "server/fault_mode.h"
#include "server/listener.h"
#include "server/message_recorder.h"
#include "server/request_handler.h"

namespace ferret {

inline constexpr std::size_t kMaxConnections = 512;

/// Receives the log lines (one per request, no line end).
using LogSink = std::function<void(const std::string& line)>;

struct LoopSettings {
  int idleTimeoutSeconds = 300;  // 0: never
  FaultMode fault;
  MessageRecorder* recorder = nullptr;  // may be null
  LogSink log;
  std::function<void()> betweenPasses;  // called before each pass (may be empty)
};

/// Serves clients until the stop descriptor becomes readable.
class ServerLoop {
 public:
  ServerLoop(const Listener& listener, const RequestHandler& handler, LoopSettings settings);
  ~ServerLoop();

  /// Runs until stopDescriptor is readable; closes every connection then.
  void run(int stopDescriptor);

 private:
  void acceptClients();
  void serve(Connection& connection);
  /// Answers one whole message (header and body).
  void answer(Connection& connection, std::span<const std::uint8_t> message);
  void closeIdle();
  int pollTimeoutMilliseconds() const;
  void log(const std::string& line) const;

  const Listener& listener_;
  const RequestHandler& handler_;
  LoopSettings settings_;
  FaultBudget budget_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace ferret
