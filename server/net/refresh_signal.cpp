#include "server/net/refresh_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace ferret {
namespace {

int pipeEnds[2] = {-1, -1};
// Atomic rather than volatile: the handler may run on any thread.
std::atomic<int> refreshFlag{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void onRefreshSignal(int) {
  refreshFlag = 1;
  const char byte = 'r';
  // The pipe is non-blocking: when it is full a refresh is pending anyway.
  [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

bool installRefreshSignal() {
  if (pipeEnds[0] >= 0)
    return true;
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    return false;
  struct sigaction action {};
  action.sa_handler = onRefreshSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
  return true;
}

int refreshSignalDescriptor() { return pipeEnds[0]; }

bool takeRefreshRequest() {
  if (refreshFlag.exchange(0) == 0)
    return false;
  char buffer[64];
  while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace ferret
