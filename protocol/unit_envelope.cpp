/*
 * Frames a unit in two steps around the caller's own writing: beginUnit leaves a gap for the
 * length, and finishUnit fills it once the end is known. openUnit reads the same frame back and
 * bounds it.
 */
#include "protocol/unit_envelope.h"

namespace ferret {

std::uint8_t* beginUnit(std::int32_t pduType, std::uint8_t* start, SpaceLeft& spaceLeft) {
  if (start == nullptr)
    return nullptr;
  if (spaceLeft < kUnitLengthSize) {
    spaceLeft = 0;
    return nullptr;
  }
  spaceLeft -= kUnitLengthSize;
  return encodePduType(pduType, start + kUnitLengthSize, spaceLeft);
}

std::uint8_t* finishUnit(std::uint8_t* start, std::uint8_t* end, SpaceLeft& spaceLeft) {
  if (start == nullptr || end == nullptr)
    return nullptr;
  // A spaceLeft of 0 stands for an overflow, so the reserve is not given back and writing the
  // length below fails.
  if (spaceLeft > 0)
    spaceLeft += kUnitLengthSize;
  const auto length = static_cast<std::size_t>(end - start - kUnitLengthSize);
  if (length > kMaxUnitLength) {
    spaceLeft = 0;
    return nullptr;
  }
  if (encodeFixedInt(static_cast<std::int32_t>(length), kUnitLengthSize, start, spaceLeft) == nullptr)
    return nullptr;
  return end;
}

const std::uint8_t* openUnit(std::int32_t& pduType, const std::uint8_t*& countedEnd, const std::uint8_t* position,
                             const std::uint8_t* end) {
  std::int32_t length = 0;
  const std::uint8_t* start = position;
  position = decodeFixedInt(length, kUnitLengthSize, position, end);
  if (position == nullptr || static_cast<std::size_t>(length) > static_cast<std::size_t>(end - position))
    return nullptr;
  // L counts from just behind itself, PDU type included: 00 0B puts countedEnd at start + 2 + 11 =
  // 13 bytes.
  countedEnd = start + kUnitLengthSize + length;
  return decodePduType(pduType, position, countedEnd);
}

}  // namespace ferret
