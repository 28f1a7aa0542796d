/*
 * Finds the bytes of a tag-length-value field by decoding the tag, then the length, then comparing
 * the length with the bytes left. When a decoder returns null, varIntProblem looks at the same
 * bytes again to find the reason, and the text reaches the caller through problem.
 */
#include "tools/ferret_dump/field_span.h"

#include "protocol/basic_encoding.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

constexpr std::uint8_t kContinuation = 0x80;

std::size_t available(const std::uint8_t* position, const std::uint8_t* end) {
  return position < end ? static_cast<std::size_t>(end - position) : 0;
}

}  // namespace

std::string endOf(Extent extent) { return "the end of the " + std::string(extent.name); }

std::string varIntProblem(const std::uint8_t* position, Extent extent, const std::string& subject) {
  const std::size_t count = available(position, extent.end);
  // A byte without the continuation bit ends the var-int, so its length was not the reason for the
  // refusal.
  for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(kMaxVarIntBytes); ++i)
    if ((position[i] & kContinuation) == 0)
      return subject + " cannot be read";
  if (count < static_cast<std::size_t>(kMaxVarIntBytes))
    return subject + " runs past " + endOf(extent);
  return subject + " is longer than " + std::to_string(kMaxVarIntBytes) + " bytes";
}

bool readFieldSpan(const std::uint8_t* position, Extent extent, FieldSpan& span, std::string& problem) {
  std::uint32_t tag = 0;
  const std::uint8_t* afterTag = decodeTag(tag, position, extent.end);
  if (afterTag == nullptr) {
    problem = varIntProblem(position, extent, "field tag");
    return false;
  }
  std::uint32_t length = 0;
  const std::uint8_t* content = decodeVarInt(length, afterTag, extent.end);
  const std::string field = "field (tag " + std::to_string(tag);
  if (content == nullptr) {
    problem = varIntProblem(afterTag, extent, "length of " + field + ")");
    return false;
  }
  // Compares against the bytes left instead of forming a pointer beyond the buffer: 40 bytes
  // announced with 37 left gives an overrun of 3 bytes.
  if (available(content, extent.end) < length) {
    problem = field + ", " + byteCount(length) + ") runs past " + endOf(extent) + " by " +
              byteCount(length - available(content, extent.end));
    return false;
  }
  span = FieldSpan{tag, position, content, length};
  return true;
}

}  // namespace ferret::dump
