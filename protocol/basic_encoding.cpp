#include "protocol/basic_encoding.h"

#include <cstring>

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

}  // namespace ferret
