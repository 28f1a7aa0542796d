#pragma once
// Counted byte strings and bit strings: the opaque values of the protocol
// (document ids, bit maps, texts in transit).
//
// Bit maps are packed eight bits to a byte, first bit leftmost: bit i is
// (bytes[i / 8] & (0x80 >> (i % 8))), and the byte count is the bit count
// rounded up to whole bytes. Padding bits in the final byte stay clear, and
// nothing records how many bits were meant.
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

/// Wraps bytes (a checkedAlloc block, not copied) in a new AnyBuffer that owns them from now on.
AnyBuffer* buildAny(std::uint32_t size, std::uint8_t* bytes);
/// Releases any together with its bytes; accepts null.
void releaseAny(AnyBuffer* any);
/// Duplicates any, bytes included (null for null; a buffer without bytes stays without).
AnyBuffer* copyAny(const AnyBuffer* any);
/// The characters of text, without the terminating zero, as a new AnyBuffer (null for null).
AnyBuffer* stringToAny(const char* text);
/// The bytes of any as a new C string with a zero at the end (null for null).
char* anyToString(const AnyBuffer* any);
/// The bytes read as decimal text ("%ld"): leading blanks and a sign allowed,
/// 0 when there is no number; null gives 0.
long anyToNumber(const AnyBuffer* any);

/// A new BitMap of bitCount bits; a nonzero flags[i] sets bit i.
/// flags must hold bitCount entries.
BitMap* buildBitMap(std::uint32_t bitCount, const int* flags);
/// Bit index of map as 0 or 1; bits past the stored bytes read as 0.
int bitMapBit(std::uint32_t index, const BitMap* map);
/// Releases map together with its bytes; accepts null.
void releaseBitMap(BitMap* map);

}  // namespace ferret
