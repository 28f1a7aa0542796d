#pragma once
// Opening a session's connection to the source in its sessionTarget and
// introducing the client with the initialization exchange.
//
// Initialization request: option flags 1,0,0,0,0, preferred message size and
// maximum record size 30000, id/authentication kClientBanner, the codec's
// implementation id, name and version, no reference id. It is exchanged with
// sendAndReceive directly (never retried); the server's maximum record size
// becomes maxResponseLength.

#include <cstdint>

#include "session/session.h"

namespace ferret {

/// The sizes the client announces at initialization: the response buffer's.
inline constexpr std::int32_t kPreferredMessageSize = 30000;
inline constexpr std::int32_t kClientMaximumRecordSize = 30000;

/// Closes any earlier connection, connects to sessionTarget's server and port
/// (the port text's leading digits) within the wait limit, and initializes.
/// 0 on success; nonzero when the name does not resolve, the connection cannot
/// be made, or the server refuses or garbles the initialization (the
/// connection is then closed, so no request goes to a half-open session).
int openConnection(Session& session);

/// The server's maximum record size, or -1 when the exchange or its decoding
/// failed or the server refused.
std::int32_t initializeSession(Session& session);

/// Closes the connection if it is open.
void closeConnection(Session& session);

/// The leading decimal digits of text as a number (0 when there are none);
/// values beyond any port are returned as -1.
long portNumber(const char* text);

}  // namespace ferret
