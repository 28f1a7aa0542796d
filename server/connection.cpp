/*
 * Moves bytes between a non-blocking socket and two memory buffers. receive() appends arrivals to
 * the input, queue() appends to the output, and flush() sends from offset written_ until the
 * output is empty or the socket takes no more.
 */
#include "server/connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace ferret {

Connection::Connection(int descriptor, std::string peer)
    : descriptor_(descriptor), peer_(std::move(peer)), lastActivity_(ServerClock::now()) {}

Connection::~Connection() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

bool Connection::receive() {
  std::uint8_t buffer[kReadChunk];
  const ssize_t n = ::recv(descriptor_, buffer, sizeof buffer, 0);
  if (n < 0)
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  if (n == 0)
    return false;
  lastActivity_ = ServerClock::now();
  // A stalled connection answers nothing, so what it receives is dropped.
  if (!stalled_)
    input_.insert(input_.end(), buffer, buffer + n);
  return true;
}

bool Connection::flush() {
  while (hasOutput()) {
    const ssize_t n = ::send(descriptor_, output_.data() + written_, output_.size() - written_, MSG_NOSIGNAL);
    // A full socket buffer is no failure: written_ keeps its place for the next call. With 100
    // bytes queued and 60 sent, that call starts at byte 60.
    if (n < 0)
      return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    written_ += static_cast<std::size_t>(n);
    lastActivity_ = ServerClock::now();
  }
  output_.clear();
  written_ = 0;
  return true;
}

void Connection::queue(const std::vector<std::uint8_t>& bytes) {
  output_.insert(output_.end(), bytes.begin(), bytes.end());
}

}  // namespace ferret
