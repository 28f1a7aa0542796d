// Decoders of the basic fields over a bounded input [position, end).
// Every length is checked against end before anything is read or allocated,
// and a target is only written when its decoder succeeds.
#include <cstring>
#include <limits>

#include "app/base/checked_memory.h"
#include "protocol/any_buffer_block.h"
#include "protocol/basic_encoding.h"
#include "protocol/field_bodies.h"

namespace ferret {

namespace {

constexpr std::uint8_t kGroupMask = 0x7F;
constexpr std::uint8_t kContinuation = 0x80;
constexpr int kMaxFixedIntBytes = 4;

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

}  // namespace ferret
