#pragma once
// The arithmetic of framed messages in the two communication buffers, with no
// I/O.
//
//   requestBuffer  (3000 bytes):  [0, 25) transport header, [25, 25 + body)
//                                 body of at most 3000 - 25 bytes
//   responseBuffer (30000 bytes): [0, 25) transport header, [25, 25 + length)
//                                 body of at most 30000 - 25 bytes
//
// A response is found on the byte stream by its first length digit, '0';
// bytes before it are dropped, at most kStrayByteLimit of them (more fail the
// exchange). Its body is read in blocks of 512 bytes; a
// length of 0, or above the accepted maximum or the room after the header,
// fails the exchange.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "session/session.h"
#include "transport/transport_capacity.h"

namespace ferret {

/// Most bytes dropped before a response header; one more fails the exchange.
inline constexpr std::size_t kStrayByteLimit = 64 * 1024;
/// The failure's description when no header came within kStrayByteLimit bytes.
inline constexpr const char* kNoHeaderText = "No message header within 65536 bytes";

/// Size of one block of the receive loop (and of one progress step).
inline constexpr std::int32_t kReceiveBlockSize = 512;

/// Where a request body is encoded: behind the header in the session's requestBuffer.
inline std::uint8_t* requestBody(Session& session) {
  return session.requestBuffer + kTransportHeaderSize;
}

/// Where a response body is received: behind the header in the session's responseBuffer.
inline std::uint8_t* responseBody(Session& session) {
  return session.responseBuffer + kTransportHeaderSize;
}

/// Number of 512-byte blocks of a body of length bytes (rounded up).
constexpr std::int32_t blockCount(std::int32_t length) {
  return length <= 0 ? 0 : (length - 1) / kReceiveBlockSize + 1;
}

/// True when a body of length bytes cannot be accepted: above maximum or above
/// the room after the header.
constexpr bool responseTooLarge(std::int32_t length, std::int32_t maximum) {
  return length > maximum || length > kResponseBodyCapacity;
}

/// The steps a transfer of chunks messages of blocks blocks each takes, as the
/// progress display's 16-bit count; kept positive for documents too large for it.
constexpr std::int16_t progressSteps(std::int32_t chunks, std::int32_t blocks) {
  const std::int64_t steps = static_cast<std::int64_t>(chunks) * blocks;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(steps, 1, INT16_MAX));
}

}  // namespace ferret
