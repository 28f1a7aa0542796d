#pragma once
// The network side of ferret-server: one poll loop over the listening
// socket, the signal pipe (signal_pipe.h), the workers' event descriptor and every client
// connection, all non-blocking, and a pool of worker threads that answer
// the requests (worker_pool.h).
//
// Each pass reads the connections that want input (connection.h), takes
// every complete request out of what was read (recording it with --record),
// hands each connection's waiting requests to a worker as one batch, queues
// the batches that came back, in order, and writes what may go. A
// connection whose header is not a length, whose announced body exceeds
// kMaxRequestBody, whose answer does not fit, or which has made no request
// for the idle timeout is closed.
//
// At most maxConnections clients are served at once, and at most maxPerPeer
// from one address (more are closed as they arrive); at the cap the
// listener is not polled until a connection closes, and the same when the
// process runs out of descriptors (then for at most kAcceptRetryMilliseconds
// when nothing closes). Before each pass the loop calls betweenPasses (the
// databases' refresh after SIGHUP); a byte in the signal pipe wakes it.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/net/connection.h"
#include "server/answer/fault_mode.h"
#include "server/net/listener.h"
#include "server/net/loop_limits.h"
#include "server/net/message_recorder.h"
#include "server/net/request_answering.h"
#include "server/net/worker_pool.h"

namespace ferret {

/// Receives the log lines (one per request, no line end).
using LogSink = std::function<void(const std::string& line)>;

struct LoopSettings {
  int idleTimeoutSeconds = 300;  // 0: never
  std::size_t maxConnections = kDefaultMaxConnections;
  std::size_t maxPerPeer = kDefaultMaxPerPeer;
  std::size_t workerThreads = kDefaultWorkerThreads;
  std::size_t outputBound = kOutputBound;
  FaultMode fault;
  MessageRecorder* recorder = nullptr;  // may be null
  LogSink log;
  std::function<void()> betweenPasses;  // called before each pass (may be empty)
  /// The lane of a request body (worker_pool.h), and how many workers one
  /// lane may hold at once (0: all). Without laneOf every job has one lane.
  std::function<std::string(std::span<const std::uint8_t> body)> laneOf;
  std::size_t laneShare = 0;
  /// When set, a retrieval whose key (request_handler.h's retrievalKey;
  /// "" for one not to answer so) is that of the connection's last
  /// retrieval is answered by the loop itself, with an answer function of
  /// its own made from the factory: a client fetching a document chunk by
  /// chunk gets each chunk without the hop to a worker and back (the loop's
  /// searcher keeps the document open, database_search.h).
  std::function<std::string(std::span<const std::uint8_t> body)> inlineRetrievalKey;
  /// Asked when the signal descriptor is readable, after it was drained
  /// (it must then be non-blocking); empty: readable means stop.
  std::function<bool()> stopRequested;
};

/// Serves clients until a stop comes through the signal descriptor.
class ServerLoop {
 public:
  /// Starts the worker threads, each with an answer function from answers.
  ServerLoop(const Listener& listener, const RequestAnswerFactory& answers, LoopSettings settings);
  ~ServerLoop();

  /// Runs until signalDescriptor brings a stop (true) or polling fails
  /// (false with error set); closes every connection then.
  bool run(int signalDescriptor, std::string& error);

 private:
  bool listening(ServerClock::time_point now) const;
  void acceptClients(ServerClock::time_point now);
  void pauseAccepting(const std::string& why, ServerClock::time_point now);
  void takeRequests(Connection& connection, ServerClock::time_point now);
  void dispatch(Connection& connection, ServerClock::time_point now);
  void collectAnswers(ServerClock::time_point now);
  void applyBatch(Connection& connection, AnswerBatch& batch, ServerClock::time_point now);
  bool answerInline(Connection& connection, ServerClock::time_point now);
  void advance(Connection& connection, bool writable, ServerClock::time_point now);
  void closeIdle(ServerClock::time_point now);
  void removeClosed();
  int pollTimeoutMilliseconds(ServerClock::time_point now) const;
  void log(const std::string& line) const;
  bool stopArrived(int signalDescriptor) const;

  const Listener& listener_;
  LoopSettings settings_;
  FaultBudget budget_;
  std::optional<WorkerPool> workers_;
  RequestAnswer inlineAnswer_;  // the loop's own, with inlineRetrievalKey
  std::optional<SendPace> pace_;  // the slow fault's rate
  std::vector<std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::size_t> perPeer_;
  std::uint64_t nextSerial_ = 1;
  std::optional<ServerClock::time_point> acceptPausedUntil_;
};

}  // namespace ferret
