#pragma once
// Sending a request from a session's requestBuffer and receiving its response
// into its responseBuffer over its connection, with one reconnection.
//
// A response is read as: bytes up to the first '0' dropped (the tail of an
// earlier message; at most kStrayByteLimit, message_framing.h); the 25-byte transport header; then the body in blocks of
// 512 bytes, each block preceded by a progress step while the session's
// progressActive is set. Reads never go past the announced length, so nothing of a following
// message is consumed and nothing is written past the buffer. All waits of one
// sendAndReceive end within exchangeTimeLimit() (network_wait_limit.h); too
// many stray bytes or the exchange limit fail it as a time-out does.

#include <cstdint>

#include "session/session.h"

namespace ferret {

inline constexpr const char* kConnectionFailedMessage = "Connection Failed";
inline constexpr const char* kResponseTooLargeMessage =
    "Returned message is too large!\nI will try to empty it out\nof the buffers...";

/// sendAndReceive's result when the user aborted the transfer.
inline constexpr std::int32_t kTransferAbortedResult = -5;

/// Sends the request of bodyLength bytes waiting at session.requestBuffer + 25 (the
/// header is written here) and receives the response. Returns the response
/// body length (above 0) on success, 0 on failure (a failed wait with status
/// -1 shows the connection's error text), kTransferAbortedResult on an abort.
/// A body above maximum or above the buffer's room is refused with
/// kResponseTooLargeMessage and drained.
std::int32_t sendAndReceive(Session& session, std::int32_t bodyLength, std::int32_t maximum, std::int32_t chunks);

/// Exchanges the request of session.pendingRequestLength bytes: on a failure,
/// reconnects once (openConnection) and sends exactly the same bytes again;
/// not after a time-out (the server did not answer at all), nor after the
/// session's stop check ended a wait.
/// 0 when a response is in session.responseBuffer (its length in
/// session.receivedResponseLength); -1 after a second failure ("Connection Failed")
/// or an abort (no message). chunks: messages the whole operation expects.
int exchangeMessage(Session& session, std::int32_t chunks);

}  // namespace ferret
