// Encoders of the basic fields. Every write goes through takeSpace, so one
// overflow leaves SpaceLeft at 0 and makes every later write of the same
// message fail.
#include <cstring>

#include "protocol/basic_encoding.h"
#include "protocol/var_int_bytes.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

constexpr std::uint32_t kByteMask = 0xFF;
constexpr int kMaxFixedIntBytes = 4;

// The overflow rule: k bytes may be written only when k are left.
bool takeSpace(SpaceLeft& spaceLeft, std::uint32_t k) {
  // The sign is tested first because the cast would turn -1 into 4294967295 and let the write
  // through. A refusal drops the remainder: with 3 left and k = 4 the count becomes 0, so a
  // shorter write cannot follow the failed one.
  if (spaceLeft < 0 || static_cast<std::uint32_t>(spaceLeft) < k) {
    spaceLeft = 0;
    return false;
  }
  spaceLeft -= static_cast<SpaceLeft>(k);
  return true;
}

std::uint8_t* writeBytes(const void* bytes, std::uint32_t size, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // A null position comes back as null, so encoders can be chained without a check after each
  // call.
  if (position == nullptr || !takeSpace(spaceLeft, size))
    return nullptr;
  if (size > 0)
    std::memcpy(position, bytes, size);
  return position + size;
}

// Tag and length of a field whose content is length bytes.
std::uint8_t* encodeFieldHeader(std::uint32_t tag, std::uint32_t length, std::uint8_t* position,
                                SpaceLeft& spaceLeft) {
  return encodeVarInt(length, encodeTag(tag, position, spaceLeft), spaceLeft);
}

// A field whose content is size raw bytes; a buffer without bytes has none.
std::uint8_t* encodeBytesField(const void* bytes, std::uint32_t size, std::uint32_t tag, std::uint8_t* position,
                               SpaceLeft& spaceLeft) {
  // Null bytes still give a field, a header with length 0, whereas encodeAnyField and
  // encodeBitMapField write nothing for a null record.
  if (bytes == nullptr)
    size = 0;
  position = encodeFieldHeader(tag, size, position, spaceLeft);
  return writeBytes(bytes, size, position, spaceLeft);
}

// The protocol version bit map: one bit, set. Built once and kept for the
// life of the program, so the field costs no allocation per message.
const BitMap* protocolVersionMap() {
  static const int kFlags[] = {1};
  static const BitMap* const map = buildBitMap(1, kFlags);
  return map;
}

}  // namespace

// Space for the whole number is taken before its first byte, so it is never written in part. The
// 7-bit groups go highest first, as decodeVarInt reads them: 300 becomes 0x82 0x2C.
std::uint8_t* encodeVarInt(std::uint32_t value, std::uint8_t* position, SpaceLeft& spaceLeft) {
  const int n = varIntSize(value);
  if (position == nullptr || !takeSpace(spaceLeft, static_cast<std::uint32_t>(n)))
    return nullptr;
  return writeVarIntBytes(value, n, position);
}

std::uint8_t* encodeTag(std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeVarInt(tag, position, spaceLeft);
}

// Writes the low size bytes of value, highest first: 300 in 2 bytes is 0x01 0x2C, while 1 byte
// would keep just 0x2C. A size outside 1 to 4 fails without touching spaceLeft.
std::uint8_t* encodeFixedInt(std::int32_t value, int size, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (size < 1 || size > kMaxFixedIntBytes)
    return nullptr;
  if (position == nullptr || !takeSpace(spaceLeft, static_cast<std::uint32_t>(size)))
    return nullptr;
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = size - 1; i >= 0; --i) {
    position[i] = static_cast<std::uint8_t>(bits & kByteMask);
    bits >>= 8;
  }
  return position + size;
}

std::uint8_t* encodeNumberField(std::int32_t value, std::uint32_t tag, std::uint8_t* position,
                                SpaceLeft& spaceLeft) {
  if (value == kAbsentNumber)
    return position;
  const int n = fixedIntSize(value);
  position = encodeFieldHeader(tag, static_cast<std::uint32_t>(n), position, spaceLeft);
  return encodeFixedInt(value, n, position, spaceLeft);
}

std::uint8_t* encodeAnyField(const AnyBuffer* any, std::uint32_t tag, std::uint8_t* position,
                             SpaceLeft& spaceLeft) {
  if (any == nullptr)
    return position;
  return encodeBytesField(any->bytes, any->size, tag, position, spaceLeft);
}

std::uint8_t* encodeStringField(const char* text, std::uint32_t tag, std::uint8_t* position,
                                SpaceLeft& spaceLeft) {
  if (text == nullptr)
    return position;
  // The terminator is not sent; decodeStringBody adds it again. An empty text goes out with length
  // 0 and so stays distinct from an absent one.
  return encodeBytesField(text, static_cast<std::uint32_t>(std::strlen(text)), tag, position, spaceLeft);
}

std::uint8_t* encodeBitMapField(const BitMap* map, std::uint32_t tag, std::uint8_t* position,
                                SpaceLeft& spaceLeft) {
  if (map == nullptr)
    return position;
  return encodeBytesField(map->bytes, map->size, tag, position, spaceLeft);
}

std::uint8_t* encodeByte(std::uint32_t value, std::uint8_t* position, SpaceLeft& spaceLeft) {
  const auto byte = static_cast<std::uint8_t>(value & kByteMask);
  return writeBytes(&byte, 1, position, spaceLeft);
}

std::uint8_t* encodeBoolean(int flag, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // Pass 0 or 1: the low byte is sent as it is, and decodeBoolean takes only 1 for true.
  return encodeByte(static_cast<std::uint32_t>(flag), position, spaceLeft);
}

std::uint8_t* encodePduType(std::int32_t type, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeFixedInt(type, 1, position, spaceLeft);
}

std::uint8_t* encodeProtocolVersionField(std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeBitMapField(protocolVersionMap(), tags::kProtocolVersion, position, spaceLeft);
}

std::uint8_t* encodeRawBytes(const std::uint8_t* bytes, std::uint32_t size, std::uint8_t* position,
                             SpaceLeft& spaceLeft) {
  if (bytes == nullptr && size > 0)
    return nullptr;
  return writeBytes(bytes, size, position, spaceLeft);
}

std::uint8_t* reserveCompoundField(std::uint32_t tag, std::uint32_t declaredMaximum, std::uint8_t* start,
                                   SpaceLeft& spaceLeft, int& reserve) {
  // The content length is unknown until the nested fields are written, so the header is sized for
  // declaredMaximum. A one-byte tag and a maximum of 1000 reserve 1 + 2 = 3 bytes.
  reserve = fieldHeaderSize(tag, declaredMaximum);
  if (start == nullptr || !takeSpace(spaceLeft, static_cast<std::uint32_t>(reserve)))
    return nullptr;
  return start + reserve;
}

// Here written counts from start and includes the reserve. With a reserve of 3 and 50 content
// bytes it is 53; the real header needs 2 bytes, so difference is -1, the content moves down one
// byte and spaceLeft gains one.
std::uint8_t* closeCompoundField(std::uint32_t tag, std::int32_t written, int reserve, std::uint8_t* start,
                                 SpaceLeft& spaceLeft) {
  // Having 0 left counts as an earlier overflow, so a field that used up the last byte is refused
  // as well.
  if (start == nullptr || spaceLeft <= 0 || reserve < 0 || written < reserve)
    return nullptr;
  const auto contentLength = static_cast<std::uint32_t>(written - reserve);
  const int real = fieldHeaderSize(tag, contentLength);
  // The reserve was charged when the field began; only the difference counts now.
  const int difference = real - reserve;
  // The difference is positive when the content needs a longer length than the maximum did, as 200
  // bytes do against a maximum of 100.
  if (spaceLeft < difference) {
    spaceLeft = 0;
    return nullptr;
  }
  spaceLeft -= difference;
  // The content moves before the header is written, since a longer header would overwrite its
  // first bytes. The two ranges can overlap, hence memmove.
  if (difference != 0)
    std::memmove(start + real, start + reserve, contentLength);
  std::uint8_t* position = writeVarIntBytes(tag, tagSize(tag), start);
  writeVarIntBytes(contentLength, varIntSize(contentLength), position);
  return start + real + contentLength;
}

}  // namespace ferret
