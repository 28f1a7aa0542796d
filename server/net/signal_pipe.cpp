#include "server/net/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace ferret {
namespace {

int pipeEnds[2] = {-1, -1};
// Atomic rather than volatile sig_atomic_t: the handlers may run on any thread.
std::atomic<int> stopFlag{0};
std::atomic<int> refreshFlag{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers need lock-free flags");

extern "C" void onSignal(int number) {
  (number == SIGHUP ? refreshFlag : stopFlag) = 1;
  const char byte = number == SIGHUP ? 'r' : 's';
  // The pipe is non-blocking: when it is full the loop is awake anyway.
  [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

bool installSignalPipe() {
  if (pipeEnds[0] >= 0)
    return true;
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    return false;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(number, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

int signalPipeDescriptor() { return pipeEnds[0]; }

void drainSignalPipe() {
  char buffer[64];
  while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
}

bool stopRequested() { return stopFlag.load() != 0; }

bool takeRefreshRequest() { return refreshFlag.exchange(0) != 0; }

}  // namespace ferret
