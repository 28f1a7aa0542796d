#pragma once
// The client's own reading of a unit: the codec's unit decoder run over the
// whole body, so that the dump never calls a message sound that the client
// would reject.

#include <cstdint>

namespace ferret::dump {

/// Decodes the unit of pduType in [body, end) with the codec and releases the
/// result: the position where the decoder stopped, or null when it refused.
const std::uint8_t* decodeWithCodec(std::int32_t pduType, const std::uint8_t* body, const std::uint8_t* end);

}  // namespace ferret::dump
