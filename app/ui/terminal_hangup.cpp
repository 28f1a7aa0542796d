/*
 * Combines a flag set by the signal handler with a poll that never waits.
 */
#include "app/ui/terminal_hangup.h"

#include <poll.h>
#include <signal.h>

namespace ferret {
namespace {

volatile sig_atomic_t hangupSeen = 0;

void onHangup(int) {
  hangupSeen = 1;
}

}  // namespace

void installHangupHandler() {
  struct sigaction action {};
  action.sa_handler = onHangup;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

bool terminalHungUp(int fd) {
  if (hangupSeen != 0)
    return true;
  pollfd input{fd, POLLIN, 0};
  // Zero means nothing is pending; a failed poll is not taken for a hang-up either.
  if (::poll(&input, 1, 0) <= 0)
    return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace ferret
