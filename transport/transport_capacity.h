#pragma once
// How large a framed message can be, in each direction. A message is a
// 25-byte transport header and a body; the client builds every request in a
// buffer of kRequestBufferSize bytes and receives every response into one of
// kResponseBufferSize bytes, so those sizes bound what either end may send.

#include <cstddef>
#include <cstdint>

#include "transport/transport_header.h"

namespace ferret {

/// Bytes of the largest request, header included.
inline constexpr std::size_t kRequestBufferSize = 3000;
/// Bytes of the largest response, header included.
inline constexpr std::size_t kResponseBufferSize = 30000;

/// Room for a request body behind the header: the encoders' starting SpaceLeft.
inline constexpr std::int32_t kRequestBodyCapacity =
    static_cast<std::int32_t>(kRequestBufferSize) - kTransportHeaderSize;
/// Room for a response body behind the header.
inline constexpr std::int32_t kResponseBodyCapacity =
    static_cast<std::int32_t>(kResponseBufferSize) - kTransportHeaderSize;
}  // namespace ferret
