#pragma once
// The signals a running server acts on, as events its poll loop can watch:
// SIGINT and SIGTERM (stop) and SIGHUP (bring the databases up to date).
// Each handler only sets its flag and writes a byte into one non-blocking
// self-pipe, whose reading end the loop polls; the loop then drains the
// pipe (drainSignalPipe) and asks the flags. SIGPIPE is ignored, so that a
// client that goes away shows up as a write error.

namespace ferret {

/// Installs the handlers (once). false when the pipe cannot be made.
bool installSignalPipe();

/// Becomes readable when a signal has arrived, until drained.
int signalPipeDescriptor();

/// Reads what is waiting in the pipe.
void drainSignalPipe();

/// True once SIGINT or SIGTERM has arrived.
bool stopRequested();

/// True once for any number of SIGHUPs since the last call.
bool takeRefreshRequest();

}  // namespace ferret
