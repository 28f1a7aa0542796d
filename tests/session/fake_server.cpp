/*
 * Runs scripted connections one after another on a single background thread, while the test talks
 * to the listener from its own. serve accepts a connection and runScript wraps it in a
 * FakeConnection, whose complete messages land in received_. That list and finished_ are guarded
 * by mutex_; the stop flag, the accept count and the active descriptor are atomics, so the
 * destructor can interrupt a running script.
 */
#include "tests/session/fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/support/loopback_socket.h"
#include "transport/transport_header.h"

namespace ferret::testing {
namespace {

constexpr int kScriptWaitMilliseconds = 5000;
constexpr int kAcceptPollMilliseconds = 20;

// True also at end of stream or on a socket error, which the following recv then reports; a
// timeout gives false.
bool waitReadable(int fd, int milliseconds) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, milliseconds) > 0;
}

}  // namespace

bool FakeConnection::readExactly(char* destination, std::size_t size) {
  std::size_t got = 0;
  // One recv may bring only part of the data, and the wait limit starts anew for each part.
  while (got < size) {
    if (!waitReadable(descriptor_, kScriptWaitMilliseconds))
      return false;
    const ssize_t n = ::recv(descriptor_, destination + got, size - got, 0);
    if (n <= 0)
      return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> FakeConnection::readMessage() {
  std::string message(kTransportHeaderSize, '\0');
  if (!readExactly(message.data(), kTransportHeaderSize))
    return std::nullopt;
  const std::int32_t length = readTransportHeader(message.data());
  message.resize(kTransportHeaderSize + static_cast<std::size_t>(length));
  if (length > 0 && !readExactly(message.data() + kTransportHeaderSize, static_cast<std::size_t>(length)))
    return std::nullopt;
  // Reached only with a complete message, so one that breaks off midway is not recorded.
  record_(message);
  return message;
}

void FakeConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed client into an error return; the default SIGPIPE
    // would end the whole test program.
    const ssize_t n = ::send(descriptor_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return;
    sent += static_cast<std::size_t>(n);
  }
}

void FakeConnection::halfClose() {
  ::shutdown(descriptor_, SHUT_WR);
}

void FakeConnection::waitForClientClose() {
  char scratch[4096];
  while (waitReadable(descriptor_, kScriptWaitMilliseconds) && ::recv(descriptor_, scratch, sizeof scratch, 0) > 0) {
  }
}

void FakeConnection::trickle(const std::string& bytes, int intervalMilliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptWaitMilliseconds);
  char scratch[4096];
  for (std::size_t i = 0; std::chrono::steady_clock::now() < end; ++i) {
    // The wait doubles as the pause between bytes: a silent client lets it time out, and then the
    // next byte goes out. bytes must not be empty, since the index is taken modulo its size.
    if (waitReadable(descriptor_, intervalMilliseconds) && ::recv(descriptor_, scratch, sizeof scratch, 0) <= 0)
      return;
    if (::send(descriptor_, &bytes[i % bytes.size()], 1, MSG_NOSIGNAL) != 1)
      return;
  }
}

FakeServer::FakeServer(std::vector<ConnectionScript> scripts) : scripts_(std::move(scripts)) {
  sockaddr_in address{};
  listener_ = listenOnLoopback(address, 8);
  if (listener_ < 0)
    throw std::runtime_error("fake server cannot listen");
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and port are set, because serve uses the listener at once.
  thread_ = std::thread([this] { serve(); });
}

FakeServer::~FakeServer() {
  // Set before activeDescriptor_ is read, while serve stores the descriptor before it checks the
  // flag. Whichever side comes second sees the other's write, so a new script is either skipped or
  // has its socket shut down.
  stopping_ = true;
  // A script still waiting on its client ends at once.
  const int active = activeDescriptor_.load();
  if (active >= 0)
    ::shutdown(active, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

void FakeServer::serve() {
  while (!stopping_) {
    // The short poll lets the loop notice stopping_ even when no client connects.
    if (!waitReadable(listener_, kAcceptPollMilliseconds))
      continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    const int index = accepted_++;
    activeDescriptor_ = fd;
    if (index < static_cast<int>(scripts_.size()) && !stopping_)
      runScript(static_cast<std::size_t>(index), fd);
    activeDescriptor_ = -1;
    ::close(fd);
  }
}

void FakeServer::runScript(std::size_t index, int fd) {
  {
    std::lock_guard lock(mutex_);
    // Makes an entry even for a connection that sends nothing, so positions in received_ match
    // connection numbers.
    received_.resize(index + 1);
  }
  FakeConnection connection(fd, [this, index](const std::string& message) {
    std::lock_guard lock(mutex_);
    received_[index].push_back(message);
  });
  scripts_[index](connection);
  std::lock_guard lock(mutex_);
  ++finished_;
  scriptFinished_.notify_all();
}

void FakeServer::waitUntilDone() {
  std::unique_lock lock(mutex_);
  // Gives up silently at the limit, so a test that opens fewer connections than there are scripts
  // waits the full time.
  scriptFinished_.wait_for(lock, std::chrono::milliseconds(kScriptWaitMilliseconds),
                           [this] { return finished_ >= static_cast<int>(scripts_.size()); });
}

std::vector<std::vector<std::string>> FakeServer::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

// The announced length is independent of what follows, so a test can promise 1000 bytes and
// deliver fewer.
std::string headerFor(long length) {
  std::string header(kTransportHeaderSize, ' ');
  writeTransportHeader(header.data(), length, kClientMessageType, kClientServerName, kClientCompression,
                       kClientEncoding, kClientHeaderVersion);
  return header;
}

std::string framed(const std::string& body) {
  return headerFor(static_cast<long>(body.size())) + body;
}

}  // namespace ferret::testing
