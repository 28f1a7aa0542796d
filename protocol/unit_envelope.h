#pragma once
// The 2-byte length and the PDU type in front of every unit (pdu_types.h).
//
// The length L is known only after the unit is written: its 2 bytes are
// charged to SpaceLeft first, given back when the unit fits, and charged
// again when L is written. A unit that fills SpaceLeft to exactly 0 is
// therefore reported as an overflow. A counted part longer than 0xFFFF
// cannot be described by L and fails as an overflow too.

#include <cstdint>

#include "protocol/basic_encoding.h"

namespace ferret {

inline constexpr int kUnitLengthSize = 2;
inline constexpr std::uint32_t kMaxUnitLength = 0xFFFF;

/// Reserves the length field at start and writes the PDU type; returns the
/// position of the unit's fixed fields, or null.
std::uint8_t* beginUnit(std::int32_t pduType, std::uint8_t* start, SpaceLeft& spaceLeft);
/// Writes L for the unit [start, end) at start; returns end, or null after an overflow.
std::uint8_t* finishUnit(std::uint8_t* start, std::uint8_t* end, SpaceLeft& spaceLeft);
/// Reads L and the PDU type (not compared with any expected type);
/// countedEnd receives the end of the counted part, which must lie within end.
const std::uint8_t* openUnit(std::int32_t& pduType, const std::uint8_t*& countedEnd, const std::uint8_t* position,
                             const std::uint8_t* end);

/// Decodes the trailer that must follow the counted part at position (null
/// when decoding stopped before it): a message that ends with its counted
/// part is incomplete and fails.
template <typename Trailer, typename Decode>
const std::uint8_t* decodeRequiredTrailer(Trailer*& trailer, Decode decode, const std::uint8_t* position,
                                          const std::uint8_t* end) {
  if (position == nullptr || position >= end)
    return nullptr;
  return decode(trailer, position, end);
}

}  // namespace ferret
