/*
 * Asks many sources at once, using a limited number of threads called lanes, each with its own
 * session. start() gives each lane a first source; runLane asks it, stores the outcome and gets
 * the next from takeNext until none is left for it. The mutex guards outcomes and counters but is
 * not held during network traffic. stop() sets a flag that the sessions' stop checks read, then
 * joins the lanes.
 */
#include "session/search_run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "session/message_exchange.h"
#include "session/network_wait_limit.h"
#include "session/search_operation.h"
#include "session/session_connection.h"

namespace ferret {
namespace {

// The port is compared as a number, so different spellings of one port share a key and thus a
// per-server limit.
std::string serverKey(const RunSource& source) {
  return source.server + '\n' + std::to_string(portNumber(source.port.c_str()));
}

// "Connection refused" reads "connection refused" inside a list.
std::string lowerFirst(std::string text) {
  if (!text.empty())
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// Why the search (after a successful connect) brought no answer.
std::string searchFailure(const TcpConnection& connection, const std::vector<std::string>& messages) {
  // Connection states come before messages because they name the cause more exactly. With no
  // message at all, the exchange worked but decoding gave nothing.
  if (connection.timedOut())
    return noAnswerText();
  if (connection.status() == kConnectionClosed)
    return "connection closed by the server";
  if (!messages.empty())
    return messages.front() == kConnectionFailedMessage ? "connection failed" : lowerFirst(messages.front());
  return "the answer could not be read";
}

// Adds an unseen key with count 0. The reference points into the vector, so a later call that adds
// a key may invalidate it.
int& countFor(std::vector<std::pair<std::string, int>>& counts, const std::string& key) {
  for (auto& [k, n] : counts)
    if (k == key)
      return n;
  counts.emplace_back(key, 0);
  return counts.back().second;
}

}  // namespace

RunLimits& runLimits() {
  static RunLimits limits;
  return limits;
}

std::string noAnswerText() {
  // 30000 ms reads "no answer in 30 s", 1500 ms "no answer in 1.5 s".
  const auto ms = networkWaitLimit().count();
  char text[64];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "no answer in %lld s", static_cast<long long>(ms / 1000));
  else
    std::snprintf(text, sizeof text, "no answer in %.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

void releaseOutcomes(std::vector<SourceOutcome>& outcomes) {
  for (SourceOutcome& outcome : outcomes) {
    releaseSearchResult(outcome.response);
    outcome.response = nullptr;
  }
  outcomes.clear();
}

namespace {

// Connects (unless an open connection may be reused) and searches.
SourceOutcome askOn(Session& session, const RunQuestion& question, bool reuse, const std::function<void()>& connected,
                    const std::vector<std::string>& messages) {
  SourceOutcome outcome;
  // Even when reuse is allowed, a connection that is no longer active is opened again.
  if (!(reuse && session.connection.isActive()) && openConnection(session) != 0) {
    const TcpConnection& connection = session.connection;
    const bool stopped = connection.stopped();
    outcome.state = stopped ? SourceState::kStopped : SourceState::kFailed;
    // A server that took the connection and then let the initialization
    // wait run out did not answer: it is not a failure to connect.
    outcome.failure = stopped                                         ? "stopped"
                      : connection.reached() && connection.timedOut() ? noAnswerText()
                                                                      : lowerFirst(connection.errorText());
    return outcome;
  }
  outcome.connected = true;
  if (connected)
    connected();
  outcome.response = searchSource(session, question.maxDocs, question.referenceCount, question.references);
  session.lastSearchResponse = nullptr;  // the outcome owns it now
  if (outcome.response != nullptr) {
    outcome.state = SourceState::kAnswered;
  } else if (session.connection.stopped()) {
    outcome.state = SourceState::kStopped;
    outcome.failure = "stopped";
  } else {
    outcome.state = SourceState::kFailed;
    outcome.failure = searchFailure(session.connection, messages);
  }
  return outcome;
}

}  // namespace

SourceOutcome askRunSource(Session& session, const RunSource& source, const RunQuestion& question, bool reuse,
                           const std::function<void()>& connected) {
  std::vector<std::string> messages;
  // The sink refers to the local messages vector, so the previous sink must be back in place
  // before this function returns.
  auto previousSink =
      std::exchange(session.errorSink, [&messages](const std::string& text) { messages.push_back(text); });
  session.setSessionTarget(source.server.c_str(), source.port.c_str(), source.database.c_str());
  session.setQueryText(question.words.c_str());
  SourceOutcome outcome = askOn(session, question, reuse, connected, messages);
  outcome.messages = std::move(messages);
  session.errorSink = std::move(previousSink);
  return outcome;
}

struct SearchRun::Lane {
  Session session;
  std::string key;
  long first = -1;
  std::thread thread;
};

// Both limits are raised to at least 1; with 0, start() would create no lane and the run would
// never finish.
SearchRun::SearchRun(std::vector<RunSource> sources, RunQuestion question, RunLimits limits)
    : sources_(std::move(sources)),
      question_(std::move(question)),
      limits_{std::max(limits.overall, 1), std::max(limits.perServer, 1)},
      outcomes_(sources_.size()),
      taken_(sources_.size(), false) {
  for (const RunSource& source : sources_)
    keys_.push_back(serverKey(source));
}

SearchRun::~SearchRun() {
  stop();
  releaseOutcomes(outcomes_);
}

// Call once, as assigning to a running std::thread ends the program. With limits 32 and 8, ten
// sources on one server and one on another get 8 + 1 lanes; the two left over are taken later by
// lanes that become free.
void SearchRun::start() {
  const std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < sources_.size() && activeLanes_ < limits_.overall; ++i) {
    int& onServer = countFor(lanesPerServer_, keys_[i]);
    if (taken_[i] || onServer >= limits_.perServer)
      continue;
    taken_[i] = true;
    ++onServer;
    ++activeLanes_;
    mostLanes_ = std::max(mostLanes_, activeLanes_);
    mostLanesPerServer_ = std::max(mostLanesPerServer_, onServer);
    auto lane = std::make_unique<Lane>();
    lane->key = keys_[i];
    lane->first = static_cast<long>(i);
    lanes_.push_back(std::move(lane));
  }
  // Threads start once lanes_ is complete and while the lock is held, so a quick lane cannot reach
  // takeNext before the counts are final.
  for (auto& lane : lanes_)
    lane->thread = std::thread([this, raw = lane.get()] { runLane(*raw); });
}

// Needs mutex_ held. Sources on the lane's own server come first, so its connection can be reused;
// otherwise the lane gives up its place there and moves to a server with room, changing key.
// Sources skipped on a full server are left to the lanes already there.
long SearchRun::takeNext(std::string& key) {
  if (stopping_)
    return -1;
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (!taken_[i] && keys_[i] == key) {
      taken_[i] = true;
      return static_cast<long>(i);
    }
  --countFor(lanesPerServer_, key);
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    int& onServer = countFor(lanesPerServer_, keys_[i]);
    if (!taken_[i] && onServer < limits_.perServer) {
      taken_[i] = true;
      ++onServer;
      mostLanesPerServer_ = std::max(mostLanesPerServer_, onServer);
      key = keys_[i];
      return static_cast<long>(i);
    }
  }
  --activeLanes_;
  return -1;
}

void SearchRun::runLane(Lane& lane) {
  Session& session = lane.session;
  session.stopRequested = [this] { return stopping_.load(); };
  const bool haveBuffers = session.allocateBuffers();
  std::string serverOfConnection = lane.key;
  long index = lane.first;
  while (index >= 0) {
    const auto i = static_cast<std::size_t>(index);
    SourceOutcome outcome;
    if (!haveBuffers) {
      outcome.state = SourceState::kFailed;
      outcome.failure = "not enough memory";
    } else if (stopping_) {
      outcome.state = SourceState::kStopped;
      outcome.failure = "stopped";
    } else {
      // Runs without the lock, so lanes wait on the network side by side. Reuse is allowed only if
      // the last source asked had the same server key.
      outcome = askRunSource(session, sources_[i], question_, keys_[i] == serverOfConnection);
      serverOfConnection = keys_[i];
    }
    // Storing the outcome, counting it and choosing the next source form one locked step, so
    // wait() never sees a count ahead of its outcomes.
    const std::lock_guard lock(mutex_);
    outcomes_[i] = std::move(outcome);
    ++finished_;
    std::string key = keys_[i];
    index = takeNext(key);
    lane.key = key;
    changed_.notify_all();
  }
  closeConnection(session);
}

bool SearchRun::wait(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  const std::size_t before = finished_;
  // Wakes on any newly finished source; the second condition returns at once when all were already
  // finished.
  changed_.wait_for(lock, wait, [&] { return finished_ != before || finished_ == sources_.size(); });
  const bool running = finished_ < sources_.size();
  // Unlocked before joining, because a lane may need the mutex to end.
  lock.unlock();
  if (!running)
    joinLanes();
  return running;
}

void SearchRun::stop() {
  stopping_ = true;
  // Joined before taking the lock, since lanes need it to store their last outcomes. Afterwards,
  // outcomes still waiting belong to sources no lane took.
  joinLanes();
  const std::lock_guard lock(mutex_);
  for (SourceOutcome& outcome : outcomes_)
    if (outcome.state == SourceState::kWaiting) {
      outcome.state = SourceState::kStopped;
      outcome.failure = "stopped";
    }
  finished_ = sources_.size();
}

std::size_t SearchRun::finished() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

void SearchRun::joinLanes() {
  for (auto& lane : lanes_)
    if (lane->thread.joinable())
      lane->thread.join();
}

}  // namespace ferret
