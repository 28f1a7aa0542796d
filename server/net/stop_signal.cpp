/*
 * Turns SIGINT and SIGTERM into a flag and a readable pipe. The handler sets the flag before it
 * writes, so a loop woken by the descriptor already finds stopRequested true.
 */
#include "server/net/stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace ferret {
namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t stopFlag = 0;

extern "C" void onStopSignal(int) {
  stopFlag = 1;
  const char byte = 's';
  // The pipe is non-blocking: when it is full the loop is awake anyway.
  [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

bool installStopSignal() {
  // A second call keeps the pipe whose descriptor callers may already be polling.
  if (pipeEnds[0] >= 0)
    return true;
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    return false;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

int stopSignalDescriptor() { return pipeEnds[0]; }

bool stopRequested() { return stopFlag != 0; }

}  // namespace ferret
