#pragma once
// The byte layout of a var-int, shared by the encoders that charge SpaceLeft
// and by closeCompoundField, which rewrites a header already paid for.

#include <cstdint>

namespace ferret {

/// Writes value as n 7-bit groups at position, most significant first, bit
/// 0x80 on all but the last; returns position + n. Bits above 7n are lost.
inline std::uint8_t* writeVarIntBytes(std::uint32_t value, int n, std::uint8_t* position) {
  constexpr std::uint32_t kGroupMask = 0x7F;
  constexpr std::uint8_t kContinuation = 0x80;
  for (int i = n - 1; i >= 0; --i) {
    auto byte = static_cast<std::uint8_t>(value & kGroupMask);
    if (i != n - 1)
      byte |= kContinuation;
    position[i] = byte;
    value >>= 7;
  }
  return position + n;
}

}  // namespace ferret
