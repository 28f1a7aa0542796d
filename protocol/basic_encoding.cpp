#include "protocol/basic_encoding.h"

#include <cstring>
#include <limits>

#include "base/checked_memory.h"
#include "protocol/any_buffer_block.h"
#include "protocol/field_bodies.h"
#include "protocol/var_int_bytes.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

constexpr std::uint32_t kOneByteVarIntLimit = 1u << 7;
constexpr std::uint32_t kTwoByteVarIntLimit = 1u << 14;
constexpr std::uint32_t kThreeByteVarIntLimit = 1u << 21;
constexpr std::int32_t kOneByteFixedLimit = 1 << 8;
constexpr std::int32_t kTwoByteFixedLimit = 1 << 16;
constexpr std::int32_t kThreeByteFixedLimit = 1 << 24;

// The length a field header announces for an AnyBuffer or BitMap: a buffer
// without bytes carries no content whatever its size says.
std::uint32_t contentSize(const AnyBuffer* any) { return any->bytes == nullptr ? 0 : any->size; }

}  // namespace

int varIntSize(std::uint32_t value) {
  if (value < kOneByteVarIntLimit)
    return 1;
  if (value < kTwoByteVarIntLimit)
    return 2;
  if (value < kThreeByteVarIntLimit)
    return 3;
  return 4;
}

int tagSize(std::uint32_t tag) { return varIntSize(tag); }

int fixedIntSize(std::int32_t value) {
  if (value < 0)
    return 4;
  if (value < kOneByteFixedLimit)
    return 1;
  if (value < kTwoByteFixedLimit)
    return 2;
  if (value < kThreeByteFixedLimit)
    return 3;
  return 4;
}

int fieldHeaderSize(std::uint32_t tag, std::uint32_t contentLength) {
  return tagSize(tag) + varIntSize(contentLength);
}

int anyFieldSize(std::uint32_t tag, const AnyBuffer* any) {
  if (any == nullptr)
    return 0;
  const std::uint32_t size = contentSize(any);
  return fieldHeaderSize(tag, size) + static_cast<int>(size);
}

int stringFieldSize(std::uint32_t tag, const char* text) {
  if (text == nullptr)
    return 0;
  const auto length = static_cast<std::uint32_t>(std::strlen(text));
  return fieldHeaderSize(tag, length) + static_cast<int>(length);
}

// Encoders of the basic fields. Every write goes through takeSpace, so one
// overflow leaves SpaceLeft at 0 and makes every later write of the same
// message fail.
namespace {

constexpr std::uint32_t kByteMask = 0xFF;
constexpr int kMaxFixedIntBytes = 4;

// The overflow rule: k bytes may be written only when k are left.
bool takeSpace(SpaceLeft& spaceLeft, std::uint32_t k) {
  if (spaceLeft < 0 || static_cast<std::uint32_t>(spaceLeft) < k) {
    spaceLeft = 0;
    return false;
  }
  spaceLeft -= static_cast<SpaceLeft>(k);
  return true;
}

std::uint8_t* writeBytes(const void* bytes, std::uint32_t size, std::uint8_t* position, SpaceLeft& spaceLeft) {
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

std::uint8_t* encodeVarInt(std::uint32_t value, std::uint8_t* position, SpaceLeft& spaceLeft) {
  const int n = varIntSize(value);
  if (position == nullptr || !takeSpace(spaceLeft, static_cast<std::uint32_t>(n)))
    return nullptr;
  return writeVarIntBytes(value, n, position);
}

std::uint8_t* encodeTag(std::uint32_t tag, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeVarInt(tag, position, spaceLeft);
}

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
  reserve = fieldHeaderSize(tag, declaredMaximum);
  if (start == nullptr || !takeSpace(spaceLeft, static_cast<std::uint32_t>(reserve)))
    return nullptr;
  return start + reserve;
}

std::uint8_t* closeCompoundField(std::uint32_t tag, std::int32_t written, int reserve, std::uint8_t* start,
                                 SpaceLeft& spaceLeft) {
  if (start == nullptr || spaceLeft <= 0 || reserve < 0 || written < reserve)
    return nullptr;
  const auto contentLength = static_cast<std::uint32_t>(written - reserve);
  const int real = fieldHeaderSize(tag, contentLength);
  // The reserve was charged when the field began; only the difference counts now.
  const int difference = real - reserve;
  if (spaceLeft < difference) {
    spaceLeft = 0;
    return nullptr;
  }
  spaceLeft -= difference;
  if (difference != 0)
    std::memmove(start + real, start + reserve, contentLength);
  std::uint8_t* position = writeVarIntBytes(tag, tagSize(tag), start);
  writeVarIntBytes(contentLength, varIntSize(contentLength), position);
  return start + real + contentLength;
}

// Decoders of the basic fields over a bounded input [position, end).
// Every length is checked against end before anything is read or allocated,
// and a target is only written when its decoder succeeds.
namespace {

constexpr std::uint8_t kGroupMask = 0x7F;
constexpr std::uint8_t kContinuation = 0x80;

bool fits(const std::uint8_t* position, const std::uint8_t* end, std::uint32_t count) {
  return position != nullptr && position <= end && static_cast<std::size_t>(end - position) >= count;
}

// The position just past the tag at position (the tag is not checked).
const std::uint8_t* skipTag(const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t tag = 0;
  return decodeTag(tag, position, end);
}

// Length of a field whose content lies wholly before end, read just past its
// tag; returns the position of the content.
const std::uint8_t* decodeLength(std::uint32_t& length, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t size = 0;
  position = decodeVarInt(size, position, end);
  if (!fits(position, end, size))
    return nullptr;
  length = size;
  return position;
}

// Tag (ignored) and length of a field whose content lies wholly before end;
// returns the position of the content.
const std::uint8_t* decodeLengthPrefix(std::uint32_t& length, const std::uint8_t* position,
                                       const std::uint8_t* end) {
  return decodeLength(length, skipTag(position, end), end);
}

}  // namespace

const std::uint8_t* decodeVarInt(std::uint32_t& value, const std::uint8_t* position, const std::uint8_t* end) {
  if (position == nullptr)
    return nullptr;
  std::uint32_t result = 0;
  for (int count = 0; count < kMaxVarIntBytes; ++count) {
    if (!fits(position, end, 1))
      return nullptr;
    const std::uint8_t byte = *position++;
    result = (result << 7) | (byte & kGroupMask);
    if ((byte & kContinuation) == 0) {
      value = result;
      return position;
    }
  }
  return nullptr;
}

const std::uint8_t* decodeTag(std::uint32_t& tag, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeVarInt(tag, position, end);
}

std::int32_t peekTag(const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t tag = 0;
  if (decodeTag(tag, position, end) == nullptr || tag > std::numeric_limits<std::int32_t>::max())
    return -1;
  return static_cast<std::int32_t>(tag);
}

const std::uint8_t* decodeFixedInt(std::int32_t& value, int size, const std::uint8_t* position,
                                   const std::uint8_t* end) {
  if (position == nullptr)
    return nullptr;
  if (size < 1 || size > kMaxFixedIntBytes)
    return position;
  if (!fits(position, end, static_cast<std::uint32_t>(size)))
    return nullptr;
  std::uint32_t bits = 0;
  for (int i = 0; i < size; ++i)
    bits = (bits << 8) | position[i];
  value = static_cast<std::int32_t>(bits);  // modular: a 4-byte field restores negative values
  return position + size;
}

const std::uint8_t* decodeNumberBody(std::int32_t& value, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeLength(length, position, end);
  if (position == nullptr)
    return nullptr;
  // A number wider than 32 bits cannot be held: skip it so the next field is read in step.
  if (length > kMaxFixedIntBytes)
    return position + length;
  return decodeFixedInt(value, static_cast<int>(length), position, end);
}

const std::uint8_t* decodeAnyBody(AnyBuffer*& any, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeLength(length, position, end);
  if (position == nullptr)
    return nullptr;
  AnyBuffer* value = allocateAnyBlock(length);
  if (length > 0)
    std::memcpy(value->bytes, position, length);
  any = value;
  return position + length;
}

const std::uint8_t* decodeStringBody(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeLength(length, position, end);
  if (position == nullptr)
    return nullptr;
  // Straight into the text's own block: a search response holds hundreds of
  // texts, and a detour through an AnyBuffer would cost two more blocks and a copy each.
  auto* copy = static_cast<char*>(checkedAlloc(std::size_t{length} + 1));
  if (length > 0)
    std::memcpy(copy, position, length);
  copy[length] = '\0';
  text = copy;
  return position + length;
}

const std::uint8_t* decodeNumberField(std::int32_t& value, const std::uint8_t* position,
                                      const std::uint8_t* end) {
  return decodeNumberBody(value, skipTag(position, end), end);
}

const std::uint8_t* decodeAnyField(AnyBuffer*& any, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeAnyBody(any, skipTag(position, end), end);
}

const std::uint8_t* decodeStringField(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeStringBody(text, skipTag(position, end), end);
}

const std::uint8_t* decodeBitMapField(BitMap*& map, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeLengthPrefix(length, position, end);
  if (position == nullptr)
    return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(length));
  if (length > 0)
    std::memcpy(bytes, position, length);
  auto* result = static_cast<BitMap*>(checkedAlloc(sizeof(BitMap)));
  result->size = length;
  result->bytes = bytes;
  map = result;
  return position + length;
}

const std::uint8_t* decodeByte(std::uint32_t& value, const std::uint8_t* position, const std::uint8_t* end) {
  if (!fits(position, end, 1))
    return nullptr;
  value = *position;
  return position + 1;
}

const std::uint8_t* decodeBoolean(int& flag, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t byte = 0;
  position = decodeByte(byte, position, end);
  if (position != nullptr)
    flag = byte == 1 ? 1 : 0;
  return position;
}

const std::uint8_t* decodePduType(std::int32_t& type, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeFixedInt(type, 1, position, end);
}

const std::uint8_t* decodeFieldHeader(std::uint32_t& tag, std::uint32_t& length, const std::uint8_t* position,
                                      const std::uint8_t* end) {
  std::uint32_t fieldTag = 0;
  std::uint32_t size = 0;
  position = decodeVarInt(size, decodeTag(fieldTag, position, end), end);
  if (!fits(position, end, size))
    return nullptr;
  tag = fieldTag;
  length = size;
  return position;
}

const std::uint8_t* skipField(const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeLengthPrefix(length, position, end);
  return position == nullptr ? nullptr : position + length;
}

const char* implementationId() { return "QMK"; }
const char* implementationName() { return "Quillmark Z39.50"; }
const char* implementationVersion() { return "2.0A"; }

}  // namespace ferret
