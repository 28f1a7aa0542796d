#pragma once
// Asking many sources with one question, several at once.
//
// A run is given its sources in the order the user chose them and asks them
// over lanes: a lane is a Session of its own (its connection and buffers) on
// a thread of its own, serving one server (host and port) at a time. At most
// limits.overall lanes run at once, at most limits.perServer for one server.
// When a lane's source has answered, the lane goes on with the next waiting
// source of the same server over the same connection (no new connect and
// initialization); when that server has none left, it takes the first
// waiting source whose server has room. Nothing of the run reaches the
// screen from a lane: each source's messages are collected in its outcome.
//
// The caller (the question layer, ferret-query) starts the run, then calls
// wait() in a loop, drawing and reading the user's input in between, and
// stop() when the user asks to stop. The outcomes are in the sources' order,
// whatever order the answers came in, so merging them in that order gives
// the very list a one-after-another run gives.
//
// askRunSource() is one source's work on a given session; a run with an
// overall limit of 1 is the caller's own loop over it on the main session.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/search_units.h"
#include "session/session.h"

namespace ferret {

/// At most this many sources are asked at once by default.
inline constexpr int kDefaultMaxSearches = 32;
/// At most this many of them on one server (host and port) by default.
inline constexpr int kDefaultMaxSearchesPerServer = 8;

/// The highest limit accepted from the configuration or the command line.
inline constexpr int kMostSearchesAtOnce = 256;

/// How many sources a run asks at once.
struct RunLimits {
  int overall = kDefaultMaxSearches;
  int perServer = kDefaultMaxSearchesPerServer;
};

/// The limits the program runs with (set from the configuration at start-up).
RunLimits& runLimits();

/// One source of a run.
struct RunSource {
  std::string name;
  std::string server;
  std::string port;
  std::string database;
};

/// What became of one source.
enum class SourceState { kWaiting, kAnswered, kFailed, kStopped };

/// One source's outcome.
struct SourceOutcome {
  SourceState state = SourceState::kWaiting;
  /// The decoded answer (kAnswered only); owned by the outcome.
  SearchResponse* response = nullptr;
  /// Why the source failed, in a few words ("connection refused", "no
  /// answer in 30 s", a message of the session); empty otherwise.
  std::string failure;
  /// True once the connection (and its initialization) succeeded.
  bool connected = false;
  /// Every message the session gave while asking the source, in order (also
  /// when a retry then brought the answer).
  std::vector<std::string> messages;
};

/// What one search asks, the same for every source.
struct RunQuestion {
  std::string words;
  std::int32_t maxDocs = 0;
  /// Relevance feedback: the first referenceCount entries (read only, by
  /// every lane at once; they must outlive the run).
  DocumentReference** references = nullptr;
  std::int16_t referenceCount = 0;
};

/// Asks source on session (its target, connection and query text set here):
/// connects unless reuse is set and the connection is open, calls connected
/// (when given) once it is, then searches. The session's messages are
/// collected into the outcome's failure (the first one counts); the
/// session's errorSink is restored on return.
SourceOutcome askRunSource(Session& session, const RunSource& source, const RunQuestion& question, bool reuse,
                           const std::function<void()>& connected = {});

/// The few words that say a wait of the network wait limit ran out without
/// an answer: "no answer in 30 s".
std::string noAnswerText();

/// Frees every response of outcomes and empties them.
void releaseOutcomes(std::vector<SourceOutcome>& outcomes);

/// A run of one question over many sources on lanes of their own.
class SearchRun {
 public:
  SearchRun(std::vector<RunSource> sources, RunQuestion question, RunLimits limits);
  ~SearchRun();
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;

  /// Starts the lanes.
  void start();
  /// Waits at most wait for a source to finish; false once every source has.
  bool wait(std::chrono::milliseconds wait);
  /// Asks every lane to stop at its next look (within kStopCheckInterval),
  /// waits for them, and marks every source without an outcome as stopped.
  void stop();
  /// Sources finished so far (answered, failed or stopped).
  std::size_t finished() const;
  std::size_t size() const { return sources_.size(); }
  /// The outcomes in the sources' order; complete once wait() returned false or stop() returned.
  std::vector<SourceOutcome>& outcomes() { return outcomes_; }
  /// The most lanes that ran at once, overall and for any one server.
  int mostLanes() const { return mostLanes_; }
  int mostLanesPerServer() const { return mostLanesPerServer_; }

 private:
  struct Lane;
  void runLane(Lane& lane);
  // Under mutex_: the next source for a lane of server key (or -1), moving
  // the lane to another server when its own has none left.
  long takeNext(std::string& key);
  void joinLanes();

  std::vector<RunSource> sources_;
  RunQuestion question_;
  RunLimits limits_;
  std::vector<SourceOutcome> outcomes_;
  std::vector<std::string> keys_;  // each source's server key
  std::vector<bool> taken_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::vector<std::pair<std::string, int>> lanesPerServer_;
  int activeLanes_ = 0;
  int mostLanes_ = 0;
  int mostLanesPerServer_ = 0;
  std::size_t finished_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace ferret
