#pragma once
// The field encoding of every protocol data unit.
//
// All multi-byte numbers are big-endian.
//
//   var-int   1-4 bytes of 7-bit groups, most significant first; bit 0x80 set
//             on every byte but the last. Only 28 bits travel.
//               5 -> 05   200 -> 81 48   6000 -> AE 70   16384 -> 81 80 00
//   tag       a var-int
//   fixed int the low N (1-4) bytes of a 32-bit value; read back unsigned,
//             never sign-extended
//   field     tag, var-int length L, L content bytes:
//               number   fixedIntSize(value) bytes; -1 (absent) is not written
//               any      the AnyBuffer's bytes        (null: not written)
//               string   the text, no terminator      (null: not written;
//                                                      "" gives length 0)
//               bit map  the BitMap's bytes           (null: not written)
//               compound nested fields, L bytes in all
//   byte, boolean, PDU type: one raw byte each (boolean reads true only for 1)
//
//   compound field: the encoder reserves fieldHeaderSize(tag, declared max)
//   bytes, writes the nested fields behind the reserve, and closeCompoundField
//   writes the real header and moves the content when the real header is
//   shorter or longer than the reserve.
//
//   protocol version field: 03 01 80 (tag 3, a bit map of one set bit).
//
// Encoders write in place at position and return the position after what they
// wrote, or null. SpaceLeft counts the free bytes of the output buffer, shared
// by every encoder of one message: a write of k bytes needs SpaceLeft >= k and
// subtracts k; otherwise SpaceLeft becomes 0, nothing is written and the
// result is null, so every later write fails too. A null position also fails.
//
// Decoders read from the bounded input [position, end) and return the
// position after what they consumed, or null when the input is malformed:
// a var-int, a length or a field that runs past end, a var-int longer than
// kMaxVarIntBytes. A null position propagates as failure. Decoders that
// allocate free what they allocated before failing. The tag a decoder
// consumes is not checked: the caller chose the decoder by peekTag.

#include <cstdint>

#include "protocol/any_buffer.h"

namespace ferret {

/// Free bytes left in the output buffer of one message (never below 0).
using SpaceLeft = std::int32_t;

/// An absent number field.
inline constexpr std::int32_t kAbsentNumber = -1;
/// Longest var-int a decoder accepts: five 7-bit groups cover 32 bits.
inline constexpr int kMaxVarIntBytes = 5;

// Sizes, without writing.
int varIntSize(std::uint32_t value);
int tagSize(std::uint32_t tag);
int fixedIntSize(std::int32_t value);
int fieldHeaderSize(std::uint32_t tag, std::uint32_t contentLength);
/// tag size + length size + size; 0 for null.
int anyFieldSize(std::uint32_t tag, const AnyBuffer* any);
/// tag size + length size + text length; 0 for null.
int stringFieldSize(std::uint32_t tag, const char* text);

// Encoders.
std::uint8_t* encodeVarInt(std::uint32_t value, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeTag(std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft);
/// size outside 1-4 returns null without touching spaceLeft.
std::uint8_t* encodeFixedInt(std::int32_t value, int size, std::uint8_t* position, SpaceLeft& spaceLeft);
/// Writes nothing (position unchanged) for kAbsentNumber.
std::uint8_t* encodeNumberField(std::int32_t value, std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeAnyField(const AnyBuffer* any, std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeStringField(const char* text, std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeBitMapField(const BitMap* map, std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeByte(std::uint32_t value, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeBoolean(int flag, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodePduType(std::int32_t type, std::uint8_t* position, SpaceLeft& spaceLeft);
std::uint8_t* encodeProtocolVersionField(std::uint8_t* position, SpaceLeft& spaceLeft);
/// Writes size raw bytes with no tag or length (used by layouts outside the
/// field scheme, such as the diagnostic record).
std::uint8_t* encodeRawBytes(const std::uint8_t* bytes, std::uint32_t size, std::uint8_t* position,
                             SpaceLeft& spaceLeft);

/// Reserves the header of a compound field declared to hold at most
/// declaredMaximum content bytes: charges fieldHeaderSize(tag, declaredMaximum)
/// to spaceLeft and returns start + that reserve (null on overflow).
/// reserve receives the number of bytes reserved.
std::uint8_t* reserveCompoundField(std::uint32_t tag, std::uint32_t declaredMaximum, std::uint8_t* start,
                                   SpaceLeft& spaceLeft, int& reserve);
/// Writes the real header of the compound field at start whose content is
/// written - reserve bytes and lies at start + reserve; moves the content when
/// the real header differs from the reserve and charges or returns the
/// difference. Returns start + real header + content, or null when start is
/// null, spaceLeft is 0 or the difference does not fit.
std::uint8_t* closeCompoundField(std::uint32_t tag, std::int32_t written, int reserve, std::uint8_t* start,
                                 SpaceLeft& spaceLeft);

// Decoders.
const std::uint8_t* decodeVarInt(std::uint32_t& value, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeTag(std::uint32_t& tag, const std::uint8_t* position, const std::uint8_t* end);
/// The tag at position without consuming it; -1 when no tag can be read.
std::int32_t peekTag(const std::uint8_t* position, const std::uint8_t* end);
/// size outside 1-4 leaves value unchanged and consumes nothing.
const std::uint8_t* decodeFixedInt(std::int32_t& value, int size, const std::uint8_t* position, const std::uint8_t* end);
/// A content longer than 4 bytes is skipped and leaves value unchanged.
const std::uint8_t* decodeNumberField(std::int32_t& value, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeAnyField(AnyBuffer*& any, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeStringField(char*& text, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeBitMapField(BitMap*& map, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeByte(std::uint32_t& value, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeBoolean(int& flag, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodePduType(std::int32_t& type, const std::uint8_t* position, const std::uint8_t* end);
/// Reads the tag and length of a compound field and returns the position of
/// its first nested field; fails when the content runs past end.
const std::uint8_t* decodeFieldHeader(std::uint32_t& tag, std::uint32_t& length, const std::uint8_t* position,
                                      const std::uint8_t* end);
/// Skips one whole field of any kind (tag, length, content).
const std::uint8_t* skipField(const std::uint8_t* position, const std::uint8_t* end);

/// Calls function on each element of a null-terminated array; null does nothing.
template <typename T, typename F>
void forEachInList(T* const* list, F function) {
  if (list == nullptr)
    return;
  for (; *list != nullptr; ++list)
    function(*list);
}

/// Appends item to a null-terminated list, growing it by one slot.
template <typename T>
T** appendToList(T** list, T* item);
/// Number of elements of a null-terminated list (0 for null).
template <typename T>
std::size_t listLength(T* const* list) {
  std::size_t n = 0;
  if (list != nullptr)
    while (list[n] != nullptr)
      ++n;
  return n;
}

// Implementation identification sent at initialization.
const char* implementationId();       // "QMK"
const char* implementationName();     // "Quillmark Z39.50"
const char* implementationVersion();  // "2.0A"

}  // namespace ferret

#include "protocol/list_util.inl"
