#pragma once
// Framing of the server's messages: every message, in both directions, is
// a 25-byte transport header (transport/transport_header.h) and a body.
//
// A received header must begin with its 10-character length field: blanks,
// then at least one digit, then nothing but digits. The server does not hunt
// for a header in stray bytes as the client does: a client that sends
// anything else is not speaking the protocol and is disconnected. Bodies
// above kMaxRequestBody bytes are refused the same way (no client request
// comes near it: the client's request buffer holds 3000 bytes).
//
// Responses get the header the client writes: type 'z', version '2', server
// name "wais" and six blanks, blank compression and encoding, checksum '0'.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ferret {

/// Largest request body accepted.
inline constexpr std::size_t kMaxRequestBody = 64 * 1024;

enum class FrameStatus {
  kIncomplete,  // more bytes are needed
  kComplete,    // a whole message is there
  kBadHeader,   // the length field is not a length
  kTooLarge,    // the body would exceed the maximum
};

/// The state of the first message in the received bytes.
struct Frame {
  FrameStatus status;
  std::size_t bodyLength;   // valid from kComplete, and kIncomplete once the header is in
  std::size_t totalLength;  // header plus body, for kComplete
};

/// Looks for one message at the start of received.
Frame examineFrame(std::span<const std::uint8_t> received, std::size_t maximumBody = kMaxRequestBody);

/// A header announcing bodyLength bytes.
std::vector<std::uint8_t> responseHeader(std::size_t bodyLength);

/// The header and body of a response.
std::vector<std::uint8_t> frameResponse(std::span<const std::uint8_t> body);

}  // namespace ferret
