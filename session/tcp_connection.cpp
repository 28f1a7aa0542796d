#include "session/tcp_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "session/host_resolver.h"
#include "session/network_wait_limit.h"
#include "session/socket_wait.h"

namespace ferret {
namespace {

constexpr long kHighestPort = 65535;
constexpr const char* kTimedOutText = "Connection timed out";

std::string systemText(int error) {
  return std::strerror(error);
}

// Starts a non-blocking connect and waits for its outcome until the deadline.
// Returns the descriptor, or -1 with error set (and stopped when the stop
// check ended the wait).
int connectTo(const SocketAddress& address, const Deadline& deadline, const StopCheck* stop, std::string& error,
              bool& stopped) {
  const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    error = systemText(errno);
    return -1;
  }
  int code = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    code = errno;
    if (code == EINPROGRESS || code == EINTR) {
      const WaitOutcome outcome = waitForDescriptor(fd, POLLOUT, deadline, stop);
      socklen_t size = sizeof code;
      if (outcome == WaitOutcome::kStopped) {
        stopped = true;
        error = kStoppedText;
        ::close(fd);
        return -1;
      }
      if (outcome == WaitOutcome::kTimedOut)
        code = ETIMEDOUT;
      else if (outcome == WaitOutcome::kFailed || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0)
        code = errno;
    }
  }
  if (code != 0) {
    error = code == ETIMEDOUT ? kTimedOutText : systemText(code);
    ::close(fd);
    return -1;
  }
  // Every request is one write of a whole message: send it at once.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

TcpConnection::~TcpConnection() {
  close();
}

void TcpConnection::close() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
  descriptor_ = -1;
  inputBegin_ = inputEnd_ = 0;
  endOfStream_ = false;
  lastInput_ = {};
  status_ = kConnectionFailed;
  errorText_ = "Not an active socket";
  stopped_ = false;
  timedOut_ = false;
}

void TcpConnection::close(const std::string& reason) {
  close();
  errorText_ = reason;
  stopped_ = reason == kStoppedText;
  timedOut_ = reason == kTimedOutText;
}

bool TcpConnection::fail(const std::string& text) {
  status_ = kConnectionFailed;
  errorText_ = text;
  stopped_ = text == kStoppedText;
  timedOut_ = text == kTimedOutText;
  return false;
}

bool TcpConnection::connect(const char* host, long port) {
  close();
  reached_ = false;
  if (port < 0 || port > kHighestPort)
    return fail("Invalid port number");
  const Deadline deadline(networkWaitLimit());
  ResolvedHost resolved = resolveHost(host, static_cast<std::uint16_t>(port), networkWaitLimit());
  if (resolved.addresses.empty())
    return fail(resolved.error);
  std::string error = kTimedOutText;
  for (const SocketAddress& address : resolved.addresses) {
    if (deadline.passed())
      return fail(kTimedOutText);
    bool stopped = false;
    descriptor_ = connectTo(address, deadline, stopCheck_, error, stopped);
    if (stopped)
      return fail(kStoppedText);
    if (descriptor_ >= 0) {
      reached_ = true;
      lastInput_ = std::chrono::steady_clock::now();
      status_ = kConnectionReady;
      errorText_.clear();
      return true;
    }
  }
  return fail(error);
}

void TcpConnection::beginExchange(std::chrono::milliseconds limit) {
  exchangeDeadline_.emplace(limit);
  stopped_ = false;
  timedOut_ = false;
}

Deadline TcpConnection::waitDeadline() const {
  const Deadline perWait(networkWaitLimit());
  return exchangeDeadline_ ? perWait.earlierOf(*exchangeDeadline_) : perWait;
}

// Waits first and reads after: in a lock-step exchange the answer is never
// there yet when its read begins, so a read before the wait would only come
// back empty.
bool TcpConnection::fillInput() {
  const Deadline deadline = waitDeadline();
  for (;;) {
    const WaitOutcome outcome = waitForDescriptor(descriptor_, POLLIN, deadline, stopCheck_);
    if (outcome == WaitOutcome::kStopped)
      return fail(kStoppedText);
    if (outcome == WaitOutcome::kTimedOut)
      return fail(kTimedOutText);
    if (outcome == WaitOutcome::kFailed)
      return fail(systemText(errno));
    const ssize_t n = ::recv(descriptor_, input_.data(), input_.size(), 0);
    if (n > 0) {
      inputBegin_ = 0;
      inputEnd_ = static_cast<std::size_t>(n);
      lastInput_ = std::chrono::steady_clock::now();
      status_ = kConnectionReady;
      return true;
    }
    if (n == 0) {
      endOfStream_ = true;
      status_ = kConnectionClosed;
      return false;
    }
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
      return fail(systemText(errno));
  }
}

bool TcpConnection::waitInput() {
  if (descriptor_ < 0)
    return fail("Not an active socket");
  if (inputBegin_ < inputEnd_) {
    status_ = kConnectionReady;
    return true;
  }
  if (endOfStream_) {
    status_ = kConnectionClosed;
    return false;
  }
  return fillInput();
}

bool TcpConnection::peerHasClosed() {
  if (inputBegin_ < inputEnd_)
    return false;
  if (endOfStream_)
    return true;
  // Right after an answer the server is still there, and should it close
  // all the same, the read of the next answer sees the end and the exchange
  // is tried again as after this look: only a connection that has been quiet
  // for a while is worth a look before the write.
  if (std::chrono::steady_clock::now() - lastInput_ < kQuietBeforeCloseCheck)
    return false;
  std::uint8_t probe = 0;
  if (::recv(descriptor_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
    endOfStream_ = true;
  return endOfStream_;
}

std::size_t TcpConnection::write(const std::uint8_t* bytes, std::size_t size) {
  if (descriptor_ < 0) {
    errorText_ = "Not an active socket";
    return 0;
  }
  // A server that closed after its last answer gets no request: writing would
  // only draw a reset from it (peerHasClosed says when it looks).
  if (peerHasClosed()) {
    status_ = kConnectionClosed;
    errorText_ = "Connection closed by the server";
    return 0;
  }
  const Deadline deadline = waitDeadline();
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(descriptor_, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      errorText_ = systemText(errno);
      break;
    }
    const WaitOutcome outcome = waitForDescriptor(descriptor_, POLLOUT, deadline, stopCheck_);
    if (outcome != WaitOutcome::kReady) {
      errorText_ = outcome == WaitOutcome::kTimedOut   ? kTimedOutText
                   : outcome == WaitOutcome::kStopped ? kStoppedText
                                                      : systemText(errno);
      stopped_ = outcome == WaitOutcome::kStopped;
      timedOut_ = outcome == WaitOutcome::kTimedOut;
      break;
    }
  }
  return sent;
}

int TcpConnection::readByte() {
  if (inputBegin_ >= inputEnd_)
    return -1;
  return input_[inputBegin_++];
}

std::size_t TcpConnection::read(std::uint8_t* destination, std::size_t size) {
  const std::size_t count = std::min(size, inputEnd_ - inputBegin_);
  std::memcpy(destination, input_.data() + inputBegin_, count);
  inputBegin_ += count;
  return count;
}

}  // namespace ferret
