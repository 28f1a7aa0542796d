#pragma once
// Counted byte strings and bit strings: the opaque values of the protocol
// (document ids, bit maps, texts in transit).
//
// A BitMap of n bits has size = ceil(n / 8) bytes; bit i lives in byte i / 8
// under the mask 0x80 >> (i % 8), so bit 0 is the most significant bit of the
// first byte. Bits of the last byte beyond n are 0. The bit count itself is
// not stored.
//
// Bytes are owned by the record and freed with it: an AnyBuffer made by the
// codec (decoded, copied, converted from text) holds them in its own block,
// just past the struct (any_buffer_block.h); one made by buildAny holds the
// separate checkedAlloc block it was given. releaseAny frees either kind, so
// bytes must never be freed, reallocated or taken away on their own.

#include <cstdint>

namespace ferret {

/// A counted byte string; bytes may be null (then size is 0).
struct AnyBuffer {
  std::uint32_t size;
  std::uint8_t* bytes;
};

/// A bit string with the layout above.
struct BitMap {
  std::uint32_t size;
  std::uint8_t* bytes;
};

/// A new AnyBuffer that takes bytes as they are (no copy); releasing it frees them.
AnyBuffer* buildAny(std::uint32_t size, std::uint8_t* bytes);
/// Frees the bytes and the AnyBuffer; null is ignored.
void releaseAny(AnyBuffer* any);
/// A new AnyBuffer with its own copy of the bytes; null gives null, null bytes stay null.
AnyBuffer* copyAny(const AnyBuffer* any);
/// A new AnyBuffer holding a copy of text's characters (no terminator); null gives null.
AnyBuffer* stringToAny(const char* text);
/// A new zero-terminated text holding the bytes; null gives null.
char* anyToString(const AnyBuffer* any);
/// The bytes read as decimal text ("%ld"): leading blanks and a sign allowed,
/// 0 when there is no number; null gives 0.
long anyToNumber(const AnyBuffer* any);

/// A new BitMap of bitCount bits; a nonzero flags[i] sets bit i.
/// flags must hold bitCount entries.
BitMap* buildBitMap(std::uint32_t bitCount, const int* flags);
/// 1 when bit index is set, else 0; an index at or beyond 8 * size gives 0.
int bitMapBit(std::uint32_t index, const BitMap* map);
/// Frees the bytes and the BitMap; null is ignored.
void releaseBitMap(BitMap* map);

}  // namespace ferret
