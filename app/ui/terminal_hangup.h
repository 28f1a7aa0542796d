#pragma once
// Noticing that the terminal has gone (a closed ssh session or terminal
// window, a killed tmux).
//
// When the terminal hangs up, the program gets SIGHUP only if it leads the
// terminal's session; started from a script that traps SIGHUP (as the demo
// does), it gets nothing, and every read of the dead terminal fails at once,
// so the event loop would spin for ever. Both cases are watched here: the
// SIGHUP handler only sets a flag, and the application's timer asks
// terminalHungUp() and then ends the program the way a quit does, minus the
// questions nobody can answer any more.

namespace ferret {

/// Installs the SIGHUP handler; once, before the event loop runs.
void installHangupHandler();

/// Whether SIGHUP has arrived or the terminal's input (descriptor fd) reports
/// a hang-up or an error.
bool terminalHungUp(int fd = 0);

/// The exit status after a hang-up (128 + SIGHUP, as a shell reports it).
inline constexpr int kHangupExitStatus = 129;

}  // namespace ferret
