/*
 * Serves the clients from one thread around poll(). A pass takes finished batches from the
 * workers, accepts clients, reads input and moves connections on through advance(), then closes
 * idle connections and removes dropped ones. takeRequests() cuts input into requests, dispatch()
 * answers one inline or hands the waiting ones to a worker, and applyBatch() queues what comes
 * back. Connections leave the list only at the end of a pass, because poll results are matched to
 * them by position.
 */
#include "server/net/server_loop.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/answer/message_framer.h"
#include "transport/transport_header.h"

namespace ferret {
namespace {

using std::chrono::milliseconds;

/// accept errors that mean: no descriptor (or no memory) for a new connection now.
bool outOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

ServerLoop::ServerLoop(const Listener& listener, const RequestAnswerFactory& answers, LoopSettings settings)
    : listener_(listener), settings_(std::move(settings)), budget_(settings_.fault) {
  // pace_ exists only under the slow fault; applyBatch() checks for it before it queues an answer
  // as paced.
  if (settings_.fault.kind == FaultKind::kSlow)
    pace_.emplace(settings_.fault.bytesPerSecond);
  workers_.emplace(settings_.workerThreads, answers, budget_, settings_.outputBound, settings_.laneShare);
  // The loop gets an answer function of its own, apart from those of the workers, and only when
  // there is a key function to compare with. Without it answerInline() always declines.
  if (settings_.inlineRetrievalKey)
    inlineAnswer_ = answers();
}

ServerLoop::~ServerLoop() = default;

void ServerLoop::log(const std::string& line) const {
  if (settings_.log)
    settings_.log(line);
}

// While this is false, run() does not poll the listener, so new clients stay in the backlog
// instead of waking the loop.
bool ServerLoop::listening(ServerClock::time_point now) const {
  if (acceptPausedUntil_ && now < *acceptPausedUntil_)
    return false;
  return connections_.size() < settings_.maxConnections;
}

void ServerLoop::pauseAccepting(const std::string& why, ServerClock::time_point now) {
  acceptPausedUntil_ = now + milliseconds(kAcceptRetryMilliseconds);
  log("accept paused: " + why + "; until a connection closes");
}

void ServerLoop::acceptClients(ServerClock::time_point now) {
  // Each attempt starts without a pause; if descriptors are still short, the failing accept below
  // sets a new one.
  acceptPausedUntil_.reset();
  while (connections_.size() < settings_.maxConnections) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int descriptor = ::accept4(listener_.descriptor(), reinterpret_cast<sockaddr*>(&address), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
      // The listener stays readable while the process has no descriptor for
      // the waiting client: polling it again at once would spin.
      if (outOfDescriptors(errno))
        pauseAccepting(std::strerror(errno), now);
      return;  // EAGAIN, or a client that left before it was accepted
    }
    std::string host = describeHost(&address);
    std::size_t& fromPeer = perPeer_[host];
    // The count is compared before it is raised, so with a limit of 32 the 33rd connection from a
    // host is closed. The loop then goes on, as other hosts may be waiting behind it.
    if (fromPeer >= settings_.maxPerPeer) {
      log(describeAddress(&address) + " closed: " + std::to_string(fromPeer) + " connections from " + host);
      ::close(descriptor);
      continue;
    }
    ++fromPeer;
    connections_.push_back(
        std::make_unique<Connection>(descriptor, describeAddress(&address), std::move(host), nextSerial_++));
  }
  // Reached only when the connection limit ended the loop; a failed accept has returned above.
  log("accept paused: " + std::to_string(connections_.size()) + " connections; until a connection closes");
}

void ServerLoop::takeRequests(Connection& connection, ServerClock::time_point now) {
  std::vector<std::uint8_t>& input = connection.input();
  // Framed bytes are only counted here and removed once after the loop, so the spans into input
  // stay valid meanwhile. From 300 bytes with messages of 120 and 100, consumed becomes 220 and
  // the last 80 stay as the start of the next message.
  std::size_t consumed = 0;
  while (!connection.closing() && !connection.stalled()) {
    const std::span<const std::uint8_t> pending(input.data() + consumed, input.size() - consumed);
    const Frame frame = examineFrame(pending);
    if (frame.status == FrameStatus::kIncomplete)
      break;
    if (frame.status != FrameStatus::kComplete) {
      log(connection.peer() + (frame.status == FrameStatus::kBadHeader
                                   ? " closed: not a transport header"
                                   : " closed: request body too large (" + std::to_string(frame.bodyLength) + ")"));
      connection.closeWhenFlushed();
      break;
    }
    const std::span<const std::uint8_t> message = pending.first(frame.totalLength);
    if (settings_.recorder != nullptr) {
      std::string error;
      // A recording that fails is logged, and the request is still answered.
      if (!settings_.recorder->record(message, error))
        log("record: " + error);
    }
    // The request gets its own copy of the bytes, since the input they lie in is erased below.
    connection.requests().emplace_back(message.begin(), message.end());
    connection.touch(now);
    consumed += frame.totalLength;
  }
  if (connection.closing())
    input.clear();
  else
    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
}

// Answers the first waiting request on the loop thread when its key equals that of the
// connection's last retrieval. Returns false with nothing changed when the request should go to a
// worker. It needs at least one waiting request, because it looks at the front of the queue.
bool ServerLoop::answerInline(Connection& connection, ServerClock::time_point now) {
  if (!inlineAnswer_ || connection.lastRetrieval().empty() || connection.hasOutput())
    return false;
  const RequestMessage& first = connection.requests().front();
  if (settings_.inlineRetrievalKey(std::span<const std::uint8_t>(first).subspan(kTransportHeaderSize)) !=
      connection.lastRetrieval())
    return false;
  AnswerJob job{connection.serial(), connection.peer(), {}, connection.limits()};
  job.requests.push_back(std::move(connection.requests().front()));
  connection.requests().pop_front();
  // The job holds a single request and the bound is checked before answering, so nothing comes
  // back unanswered.
  AnswerBatch batch = answerRequests(std::move(job), inlineAnswer_, budget_, settings_.outputBound);
  for (const std::string& line : batch.logLines)
    log(line);
  applyBatch(connection, batch, now);
  return true;
}

void ServerLoop::dispatch(Connection& connection, ServerClock::time_point now) {
  if (!connection.readyToAnswer(settings_.outputBound))
    return;
  if (answerInline(connection, now))
    return;  // its output goes first; what waits behind it follows
  AnswerJob job{connection.serial(), connection.peer(), std::move(connection.requests()), connection.limits()};
  // A moved-from deque has no promised content; clear() makes sure that it is empty before new
  // requests are added.
  connection.requests().clear();
  if (settings_.laneOf && !job.requests.empty())
    job.lane = settings_.laneOf(std::span<const std::uint8_t>(job.requests.front()).subspan(kTransportHeaderSize));
  // With no output of its own waiting, the worker may write the answers
  // itself, through a descriptor of its own (the loop may close the
  // connection's before the batch comes back). Without one, the loop writes.
  if (!connection.hasOutput())
    job.socket = ::fcntl(connection.descriptor(), F_DUPFD_CLOEXEC, 0);
  // Set before the job is handed over; applyBatch() takes it back. In between, closeIdle() leaves
  // the connection alone, however long the answer takes.
  connection.setBusy(true);
  workers_->submit(std::move(job));
}

void ServerLoop::collectAnswers(ServerClock::time_point now) {
  for (AnswerBatch& batch : workers_->takeFinished()) {
    // The lines are logged before the lookup, so requests of a connection that has since gone
    // still appear in the log.
    for (const std::string& line : batch.logLines)
      log(line);
    // Found by serial number: the connection may have been removed while the worker was busy, and
    // the system may have given its descriptor number to a newer client.
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const auto& c) { return c->serial() == batch.connection; });
    if (found == connections_.end())
      continue;  // closed while its batch was being answered
    applyBatch(**found, batch, now);
  }
}

void ServerLoop::applyBatch(Connection& connection, AnswerBatch& batch, ServerClock::time_point now) {
  connection.setBusy(false);
  connection.setLastRetrieval(std::move(batch.lastRetrieval));
  connection.touch(now);
  connection.limits() = batch.limits;
  for (const AnsweredMessage& answer : batch.answers)
    connection.queue(answer.bytes, answer.paced && pace_ ? &*pace_ : nullptr);
  // Neither a stall nor a close puts requests back. Closing also drops those framed while the
  // batch was away, but the answers queued above still go out first.
  if (batch.stalled) {
    connection.stall();
  } else if (batch.close) {
    connection.requests().clear();
    connection.closeWhenFlushed();
  } else {
    // What the worker left goes first, before anything framed since.
    std::deque<RequestMessage>& waiting = connection.requests();
    waiting.insert(waiting.begin(), std::make_move_iterator(batch.unanswered.begin()),
                   std::make_move_iterator(batch.unanswered.end()));
  }
}

void ServerLoop::advance(Connection& connection, bool writable, ServerClock::time_point now) {
  takeRequests(connection, now);
  dispatch(connection, now);
  // True when paced output has reached its time. Output without pacing is tried at once, without
  // waiting for poll() to report the socket writable; paced output that is not yet due is left
  // alone.
  const bool paceDue = connection.nextPacedSend() && !connection.pacedOutputWaiting(now);
  if (connection.hasOutput() && (writable || paceDue || !connection.nextPacedSend()))
    if (!connection.flush(now))
      connection.drop();
  // Output written below the bound may free requests that waited for it.
  dispatch(connection, now);
  if (connection.finished())
    connection.drop();
}

// A timeout of 0 or less turns this off. Dropping only marks the connection; removeClosed(), which
// run() calls next, takes it out of the list.
void ServerLoop::closeIdle(ServerClock::time_point now) {
  if (settings_.idleTimeoutSeconds <= 0)
    return;
  const auto limit = now - std::chrono::seconds(settings_.idleTimeoutSeconds);
  for (const auto& connection : connections_) {
    if (connection->busy() || connection->dropped() || connection->lastActivity() > limit)
      continue;
    log(connection->peer() + " closed: idle for " + std::to_string(settings_.idleTimeoutSeconds) + " s");
    connection->drop();
  }
}

void ServerLoop::removeClosed() {
  const std::size_t before = connections_.size();
  std::erase_if(connections_, [this](const std::unique_ptr<Connection>& connection) {
    if (!connection->dropped())
      return false;
    // A host's entry goes when its last connection does, so perPeer_ does not keep growing with
    // every host ever seen.
    if (const auto entry = perPeer_.find(connection->peerHost()); entry != perPeer_.end() && --entry->second == 0)
      perPeer_.erase(entry);
    return true;
  });
  // A closed connection gives back a descriptor, so accepting may resume before the pause has run
  // out.
  if (connections_.size() < before)
    acceptPausedUntil_.reset();
}

// Finds the nearest of the accept retry, idle limits and paced sends. With none of them it returns
// -1, and poll() waits for an event alone.
int ServerLoop::pollTimeoutMilliseconds(ServerClock::time_point now) const {
  std::optional<ServerClock::time_point> soonest = acceptPausedUntil_;
  const auto consider = [&](ServerClock::time_point when) {
    if (!soonest || when < *soonest)
      soonest = when;
  };
  for (const auto& connection : connections_) {
    if (settings_.idleTimeoutSeconds > 0 && !connection->busy())
      consider(connection->lastActivity() + std::chrono::seconds(settings_.idleTimeoutSeconds));
    if (const auto paced = connection->nextPacedSend())
      consider(*paced);
  }
  if (!soonest)
    return -1;
  // Rounded up, so that poll() does not wake just before the moment: 0.3 ms left becomes 1 ms,
  // where rounding down would give 0 and a useless pass. The upper clamp of one day keeps the
  // value within an int.
  const auto wait = std::chrono::ceil<milliseconds>(*soonest - now);
  return static_cast<int>(std::clamp<long long>(wait.count(), 0, 24LL * 3600 * 1000));
}

// Without a stopRequested function, any event on the signal descriptor means stop. Otherwise the
// pending bytes are read away first, or poll() would report them again on every pass. The
// descriptor must be non-blocking, since the reading ends only when a read gives nothing.
bool ServerLoop::stopArrived(int signalDescriptor) const {
  if (!settings_.stopRequested)
    return true;
  char buffer[64];
  while (::read(signalDescriptor, buffer, sizeof buffer) > 0) {
  }
  return settings_.stopRequested();
}

bool ServerLoop::run(int signalDescriptor, std::string& error) {
  if (!workers_->valid()) {
    error = std::string("cannot make the workers' event descriptor: ") + std::strerror(errno);
    return false;
  }
  // The three fixed entries come first, so connection i has its result at watched[i + 3].
  constexpr std::size_t kFixed = 3;  // signals, workers, listener
  for (;;) {
    if (settings_.betweenPasses)
      settings_.betweenPasses();
    auto now = ServerClock::now();
    std::vector<pollfd> watched;
    watched.push_back({signalDescriptor, POLLIN, 0});
    watched.push_back({workers_->wakeDescriptor(), POLLIN, 0});
    // poll() skips a negative descriptor. Using -1 instead of leaving the entry out keeps the
    // positions of those after it.
    watched.push_back({listening(now) ? listener_.descriptor() : -1, POLLIN, 0});
    for (const auto& connection : connections_) {
      // Paced output that is not yet due does not ask for POLLOUT: a writable socket would end
      // each poll() at once. The timeout wakes the loop for it instead.
      const bool waitsForSocket = connection->hasOutput() && !connection->pacedOutputWaiting(now);
      const short events = static_cast<short>((connection->wantsInput(settings_.outputBound) ? POLLIN : 0) |
                                              (waitsForSocket ? POLLOUT : 0));
      watched.push_back({connection->descriptor(), events, 0});
    }
    if (::poll(watched.data(), watched.size(), pollTimeoutMilliseconds(now)) < 0) {
      // An interrupted poll() starts a new pass, so betweenPasses runs before the next wait.
      if (errno == EINTR)
        continue;
      error = std::string("poll failed: ") + std::strerror(errno);
      return false;
    }
    if (watched[0].revents != 0 && stopArrived(signalDescriptor))
      return true;
    now = ServerClock::now();
    if (watched[1].revents != 0)
      collectAnswers(now);
    // Connections accepted now are polled from the next pass on; the
    // entries of this pass still line up with the first connections.
    const std::size_t polled = connections_.size();
    if (watched[2].revents != 0)
      acceptClients(now);
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      Connection& connection = *connections_[i];
      // A connection accepted in this pass has no poll result yet and counts as having no events.
      const short revents = i < polled ? watched[i + kFixed].revents : 0;
      // A failed read, an error or a hang-up with nothing left to read ends the connection.
      if (((revents & POLLIN) && connection.wantsInput(settings_.outputBound) && !connection.receive()) ||
          (revents & POLLERR) || ((revents & POLLHUP) && !(revents & POLLIN)))
        connection.drop();
      if (!connection.dropped())
        advance(connection, (revents & POLLOUT) != 0, now);
    }
    closeIdle(now);
    // Must stay after the loop over connections: removing one earlier would shift the others
    // against their poll entries.
    removeClosed();
  }
}

}  // namespace ferret
