/*
 * Creates, copies, converts and releases counted byte strings and packed bit strings. Copies and
 * converted texts go through allocateAnyBlock, while buildAny adopts a block from the caller;
 * releaseAny handles both by comparing addresses. Results are new allocations that the caller must
 * release.
 */
#include "protocol/any_buffer.h"

#include <cstdlib>
#include <cstring>

#include "base/checked_memory.h"
#include "protocol/any_buffer_block.h"

namespace ferret {

namespace {

constexpr std::uint32_t kBitsPerByte = 8;
constexpr std::uint8_t kFirstBitMask = 0x80;

// Where the bytes of a one-block AnyBuffer start.
std::uint8_t* inlineBytes(AnyBuffer* any) { return reinterpret_cast<std::uint8_t*>(any + 1); }

// A one-block AnyBuffer holding a copy of size bytes.
AnyBuffer* copyIntoBlock(const std::uint8_t* bytes, std::uint32_t size) {
  AnyBuffer* any = allocateAnyBlock(size);
  if (size > 0)
    std::memcpy(any->bytes, bytes, size);
  return any;
}

}  // namespace

AnyBuffer* allocateAnyBlock(std::uint32_t size) {
  // At least one byte past the struct even for size 0, so the inline address
  // lies inside this block and can never be the start of a block handed to buildAny.
  const std::size_t extent = size == 0 ? 1 : size;
  auto* any = static_cast<AnyBuffer*>(checkedAlloc(sizeof(AnyBuffer) + extent));
  any->size = size;
  // releaseAny recognises a one-block buffer by exactly this address, so bytes must not be moved
  // afterwards.
  any->bytes = inlineBytes(any);
  return any;
}

AnyBuffer* buildAny(std::uint32_t size, std::uint8_t* bytes) {
  auto* any = static_cast<AnyBuffer*>(checkedAlloc(sizeof(AnyBuffer)));
  // Keeps the rule that a buffer without bytes has size 0.
  any->size = bytes == nullptr ? 0 : size;
  any->bytes = bytes;
  return any;
}

void releaseAny(AnyBuffer* any) {
  if (any == nullptr)
    return;
  // Separate bytes go first, because their address is read from the struct.
  if (any->bytes != inlineBytes(any))
    releaseMemory(any->bytes);
  releaseMemory(any);
}

AnyBuffer* copyAny(const AnyBuffer* any) {
  if (any == nullptr)
    return nullptr;
  if (any->bytes == nullptr)
    return buildAny(0, nullptr);
  // The copy is always one block, even when the source came from buildAny.
  return copyIntoBlock(any->bytes, any->size);
}

AnyBuffer* stringToAny(const char* text) {
  if (text == nullptr)
    return nullptr;
  const auto size = static_cast<std::uint32_t>(std::strlen(text));
  return copyIntoBlock(reinterpret_cast<const std::uint8_t*>(text), size);
}

char* anyToString(const AnyBuffer* any) {
  if (any == nullptr)
    return nullptr;
  const std::uint32_t size = any->bytes == nullptr ? 0 : any->size;
  // Widened before adding 1, so that the largest 32-bit size does not wrap to 0 where size_t is 64
  // bits. Zero bytes inside the content are copied too, and end the text early for C string
  // functions.
  auto* text = static_cast<char*>(checkedAlloc(std::size_t{size} + 1));
  if (size > 0)
    std::memcpy(text, any->bytes, size);
  text[size] = '\0';
  return text;
}

long anyToNumber(const AnyBuffer* any) {
  // strtol needs a terminating zero, which the counted bytes lack.
  char* text = anyToString(any);
  if (text == nullptr)
    return 0;
  // strtol reads what "%ld" reads, but clamps instead of misbehaving on overflow.
  const long number = std::strtol(text, nullptr, 10);
  releaseMemory(text);
  return number;
}

BitMap* buildBitMap(std::uint32_t bitCount, const int* flags) {
  // Rounds up: 9 bits give (9 + 7) / 8 = 2 bytes. The 64-bit sum cannot wrap for large counts.
  const auto size = static_cast<std::uint32_t>((std::uint64_t{bitCount} + kBitsPerByte - 1) / kBitsPerByte);
  auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(size));
  // The loop only sets bits, so the rest, padding included, must start clear. Null flags leave the
  // map all zero.
  if (size > 0)
    std::memset(bytes, 0, size);
  for (std::uint32_t i = 0; flags != nullptr && i < bitCount; ++i)
    if (flags[i] != 0)
      bytes[i / kBitsPerByte] |= static_cast<std::uint8_t>(kFirstBitMask >> (i % kBitsPerByte));
  auto* map = static_cast<BitMap*>(checkedAlloc(sizeof(BitMap)));
  map->size = size;
  map->bytes = bytes;
  return map;
}

int bitMapBit(std::uint32_t index, const BitMap* map) {
  if (map == nullptr || map->bytes == nullptr)
    return 0;
  if (std::uint64_t{index} >= std::uint64_t{map->size} * kBitsPerByte)
    return 0;
  // Index 10 looks in byte 1 with mask 0x80 >> 2 = 0x20.
  return (map->bytes[index / kBitsPerByte] & (kFirstBitMask >> (index % kBitsPerByte))) != 0 ? 1 : 0;
}

void releaseBitMap(BitMap* map) {
  if (map == nullptr)
    return;
  // Unlike an AnyBuffer, a BitMap has its bytes in a separate block every time.
  releaseMemory(map->bytes);
  releaseMemory(map);
}

}  // namespace ferret
