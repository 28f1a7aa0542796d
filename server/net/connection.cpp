/*
 * Moves bytes between a client's socket and its buffers: receive fills the input, queue appends to
 * the output, and flush sends as much as the socket and the pace allow. The output is one buffer
 * with two marks, written_ for what has gone and pacedEnd_ for where pacing ends, and both return
 * to 0 when it has all been sent. Transient socket errors count as success, so the caller simply
 * tries again later.
 */
#include "server/net/connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ferret {
namespace {

bool transientError() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

Connection::Connection(int descriptor, std::string peer, std::string peerHost, std::uint64_t serial)
    : descriptor_(descriptor),
      peer_(std::move(peer)),
      peerHost_(std::move(peerHost)),
      serial_(serial),
      lastActivity_(ServerClock::now()) {}

Connection::~Connection() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

bool Connection::receive() {
  std::uint8_t buffer[kReadChunk];
  const ssize_t n = ::recv(descriptor_, buffer, sizeof buffer, 0);
  if (n < 0)
    return transientError();
  if (n == 0) {
    ended_ = true;
    return true;
  }
  // A stalled connection answers nothing, so what it receives is dropped.
  if (!stalled_)
    input_.insert(input_.end(), buffer, buffer + n);
  return true;
}

bool Connection::flush(ServerClock::time_point now) {
  while (hasOutput()) {
    std::size_t size = output_.size() - written_;
    const bool paced = written_ < pacedEnd_ && pace_;
    if (paced) {
      // With written_ at 100, pacedEnd_ at 1000 and an allowance of 300, 300 bytes are offered;
      // once they are sent, written_ is 400 and flush returns to wait for the next step.
      size = std::min(pacedEnd_ - written_, pace_->allowance(now));
      if (size == 0)
        return true;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the process.
    const ssize_t n = ::send(descriptor_, output_.data() + written_, size, MSG_NOSIGNAL);
    if (n < 0)
      return transientError();
    written_ += static_cast<std::size_t>(n);
    if (paced) {
      pace_->sent(static_cast<std::size_t>(n), now);
      touch(now);
      if (written_ < pacedEnd_)
        return true;  // the rest of this step's bytes did not fit, or the step is used up
    }
    if (static_cast<std::size_t>(n) < size)
      return true;
  }
  output_.clear();
  written_ = 0;
  pacedEnd_ = 0;
  touch(now);
  return true;
}

bool Connection::pacedOutputWaiting(ServerClock::time_point now) const {
  return written_ < pacedEnd_ && pace_ && pace_->allowance(now) == 0;
}

std::optional<ServerClock::time_point> Connection::nextPacedSend() const {
  if (written_ < pacedEnd_ && pace_)
    return pace_->next();
  return std::nullopt;
}

bool Connection::finished() const {
  if (busy_ || hasOutput())
    return false;
  return closing_ || (ended_ && (requests_.empty() || stalled_));
}

void Connection::queue(const std::vector<std::uint8_t>& bytes, const SendPace* pace) {
  output_.insert(output_.end(), bytes.begin(), bytes.end());
  if (pace != nullptr) {
    if (!pace_)
      pace_ = *pace;
    // The mark covers everything queued so far, so unpaced bytes still waiting ahead of these are
    // paced as well.
    pacedEnd_ = output_.size();
  }
}

void Connection::stall() {
  stalled_ = true;
  requests_.clear();
  input_.clear();
}

}  // namespace ferret
