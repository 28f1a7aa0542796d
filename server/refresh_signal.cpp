/*
 * Turns SIGHUP into a flag and a readable pipe. takeRefreshRequest clears both, so several signals
 * before one call ask for a single refresh.
 */
#include "server/refresh_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace ferret {
namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t refreshFlag = 0;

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
  if (refreshFlag == 0)
    return false;
  // Cleared before the drain, so a signal that arrives while the pipe is being read leaves the
  // flag set for the next call.
  refreshFlag = 0;
  char buffer[64];
  while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace ferret
