#pragma once
// SIGINT and SIGTERM as an event the server loop can poll: the handler
// writes one byte into a pipe whose reading end the loop watches.

namespace ferret {

/// Installs the handlers (once) and ignores SIGPIPE, so that a client that
/// goes away shows up as a write error. false when the pipe cannot be made.
bool installStopSignal();

/// The descriptor that becomes readable once a stop signal has arrived.
int stopSignalDescriptor();

/// True once SIGINT or SIGTERM has arrived.
bool stopRequested();

}  // namespace ferret
