/*
 * Drives all connections from one thread. Each pass of run polls, accepts, then for every polled
 * connection reads, lets serve cut whole requests out of the input, and writes. serve gives each
 * request to answer, which queues the response on the connection for flush to send. Since handling
 * happens inside the pass, one slow request holds up the other clients.
 */
#include "server/server_loop.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "server/message_framer.h"
#include "server/request_log.h"
#include "server/response_shaping.h"
#include "transport/transport_header.h"

namespace ferret {
namespace {

std::string peerOf(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return "unknown";
  return describeAddress(&address);
}

}  // namespace

// budget_ is made from settings_.fault, not from the parameter, which has been moved from by then.
// This relies on settings_ being declared before budget_.
ServerLoop::ServerLoop(const Listener& listener, const RequestHandler& handler, LoopSettings settings)
    : listener_(listener), handler_(handler), settings_(std::move(settings)), budget_(settings_.fault) {}

ServerLoop::~ServerLoop() = default;

void ServerLoop::log(const std::string& line) const {
  if (settings_.log)
    settings_.log(line);
}

void ServerLoop::acceptClients() {
  // At the limit the loop stops accepting, and run leaves the listener out of its poll until the
  // count drops.
  while (connections_.size() < kMaxConnections) {
    const int descriptor = ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0)
      return;  // EAGAIN, or a client that left before it was accepted
    connections_.push_back(std::make_unique<Connection>(descriptor, peerOf(descriptor)));
  }
}

void ServerLoop::answer(Connection& connection, std::span<const std::uint8_t> message) {
  // Recorded before any fault is applied, so stalled and refused requests are kept too. A failed
  // recording is logged and the request is still answered.
  if (settings_.recorder != nullptr) {
    std::string error;
    if (!settings_.recorder->record(message, error))
      log("record: " + error);
  }
  const std::span<const std::uint8_t> body = message.subspan(kTransportHeaderSize);
  const RequestKind kind = requestKindByPdu(body.data(), body.size());
  if (budget_.kind() == FaultKind::kStall && budget_.applies(kind)) {
    connection.stall();
    log(connection.peer() + " request stalled fault=stall");
    return;
  }
  // The budget of refuse-init concerns initializations only.
  const bool refuse = budget_.kind() == FaultKind::kRefuseInit && budget_.applies(kind);
  const HandledRequest handled = handler_.handle(body, connection.limits(), refuse);
  // Without a body there is nothing to send in reply, so the connection closes once the answers
  // queued earlier have gone out.
  if (!handled.body) {
    log(formatRequestLog(connection.peer(), handled.summary) + " closed: the answer does not fit");
    connection.closeWhenFlushed();
    return;
  }
  const OutgoingMessage out = shapeResponse(budget_, handled.summary.kind, *handled.body);
  const bool faulted = out.faulted || refuse;
  log(formatRequestLog(connection.peer(), handled.summary, faulted ? faultName(budget_.kind()) : nullptr));
  connection.queue(out.bytes);
  if (out.closeAfter)
    connection.closeWhenFlushed();
}

// Handles every complete request already in the input, so a client may send several without
// waiting. An incomplete one stays for the next read. The loop also ends when an answer makes the
// connection stop wanting input.
void ServerLoop::serve(Connection& connection) {
  std::vector<std::uint8_t>& input = connection.input();
  std::size_t consumed = 0;
  while (!connection.stalled() && connection.wantsInput()) {
    const std::span<const std::uint8_t> pending(input.data() + consumed, input.size() - consumed);
    const Frame frame = examineFrame(pending);
    if (frame.status == FrameStatus::kIncomplete)
      break;
    if (frame.status != FrameStatus::kComplete) {
      log(connection.peer() + (frame.status == FrameStatus::kBadHeader ? " closed: not a transport header"
                                                                       : " closed: request body too large (" +
                                                                             std::to_string(frame.bodyLength) + ")"));
      connection.closeWhenFlushed();
      break;
    }
    answer(connection, pending.first(frame.totalLength));
    consumed += frame.totalLength;
  }
  // Erased once, after the loop: consumed marks the start of the unread part, and pending points
  // into input until then.
  input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
  if (connection.stalled())
    input.clear();
}

// Returns the time until the first connection falls due, or -1 (wait without limit) when none can.
// With a 300 s timeout and a last activity 299.2 s ago this gives 801 ms. The extra millisecond
// makes up for duration_cast rounding down; without it the last fraction would give 0 and the loop
// would spin.
int ServerLoop::pollTimeoutMilliseconds() const {
  if (settings_.idleTimeoutSeconds <= 0 || connections_.empty())
    return -1;
  using std::chrono::milliseconds;
  const milliseconds timeout = std::chrono::seconds(settings_.idleTimeoutSeconds);
  const auto now = ServerClock::now();
  milliseconds soonest = timeout;
  for (const auto& connection : connections_)
    soonest = std::min(soonest, std::chrono::duration_cast<milliseconds>(connection->lastActivity() + timeout - now) +
                                    milliseconds(1));
  return static_cast<int>(std::max<long long>(soonest.count(), 0));
}

void ServerLoop::closeIdle() {
  if (settings_.idleTimeoutSeconds <= 0)
    return;
  const auto limit = ServerClock::now() - std::chrono::seconds(settings_.idleTimeoutSeconds);
  std::erase_if(connections_, [&](const std::unique_ptr<Connection>& connection) {
    if (connection->lastActivity() > limit)
      return false;
    log(connection->peer() + " closed: idle for " + std::to_string(settings_.idleTimeoutSeconds) + " s");
    return true;
  });
}

void ServerLoop::run(int stopDescriptor) {
  for (;;) {
    if (settings_.betweenPasses)
      settings_.betweenPasses();
    std::vector<pollfd> watched;
    // Entry 0 is the stop descriptor, entry 1 the listener, and entry i + 2 belongs to
    // connections_[i].
    watched.push_back({stopDescriptor, POLLIN, 0});
    const bool accepting = connections_.size() < kMaxConnections;
    // poll skips a negative descriptor, so the listener keeps its place in the array even when it
    // is not watched.
    watched.push_back({accepting ? listener_.descriptor() : -1, POLLIN, 0});
    for (const auto& connection : connections_) {
      const short events = static_cast<short>((connection->wantsInput() ? POLLIN : 0) |
                                              (connection->hasOutput() ? POLLOUT : 0));
      watched.push_back({connection->descriptor(), events, 0});
    }
    // A signal that interrupts poll is not a failure, and the pass goes on.
    if (::poll(watched.data(), watched.size(), pollTimeoutMilliseconds()) < 0 && errno != EINTR)
      return;
    if (watched[0].revents != 0)
      return;
    // Connections accepted now are polled from the next pass on; the
    // entries of this pass still line up with the first connections.
    const std::size_t polled = connections_.size();
    if (watched[1].revents != 0)
      acceptClients();
    for (std::size_t i = 0; i < polled; ++i) {
      Connection& connection = *connections_[i];
      const short revents = watched[i + 2].revents;
      bool alive = true;
      // Input is looked at before the error bits, so that bytes a client sent just before hanging
      // up are still read.
      if ((revents & POLLIN) && connection.wantsInput())
        alive = connection.receive();
      else if (revents & (POLLERR | POLLHUP))
        alive = false;
      if (alive)
        serve(connection);
      // Written at once, without waiting for POLLOUT. What the socket does not take makes the next
      // pass ask for it.
      if (alive && connection.hasOutput())
        alive = connection.flush();
      // Only emptied here: erasing the entry would shift the later connections away from their
      // poll entries.
      if (!alive || connection.finished())
        connections_[i].reset();
    }
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c == nullptr; });
    closeIdle();
  }
}

}  // namespace ferret
