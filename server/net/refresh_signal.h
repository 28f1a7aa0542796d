#pragma once
// SIGHUP as a request to bring the databases up to date while serving. The
// handler only sets a flag and writes a byte into a pipe; the loop polls
// the pipe (or wakes from poll with EINTR) and, between passes, calls
// takeRefreshRequest() and then ServedDatabases::refresh().

namespace ferret {

/// Installs the SIGHUP handler (once). false when the pipe cannot be made.
bool installRefreshSignal();

/// Becomes readable after SIGHUP, until takeRefreshRequest() drains it.
int refreshSignalDescriptor();

/// True once for any number of SIGHUPs since the last call.
bool takeRefreshRequest();

}  // namespace ferret
