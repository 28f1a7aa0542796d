#pragma once
// The bytes of one tag-length-value field, found with the codec's var-int
// decoders, and a plain-words reason when they cannot be found.

#include <cstdint>
#include <span>
#include <string>

#include "tools/ferret_dump/dissection.h"

namespace ferret::dump {

/// Where one field lies: tag at start, content at [content, content + length).
struct FieldSpan {
  std::uint32_t tag = 0;
  const std::uint8_t* start = nullptr;
  const std::uint8_t* content = nullptr;
  std::uint32_t length = 0;

  const std::uint8_t* end() const { return content + length; }
  std::span<const std::uint8_t> bytes() const { return {content, length}; }
};

/// Reads the tag and length at position and checks that the content ends
/// within extent. On failure returns false and says why in problem, e.g.
/// "field (tag 123, 40 bytes) runs past the end of the DocumentHeader by 3 bytes".
bool readFieldSpan(const std::uint8_t* position, Extent extent, FieldSpan& span, std::string& problem);

/// Why a var-int at position cannot be read: it runs past the end of extent
/// or has more groups than a decoder accepts. subject names it ("field tag").
std::string varIntProblem(const std::uint8_t* position, Extent extent, const std::string& subject);

/// "the end of the X", the phrase every overrun message ends with.
std::string endOf(Extent extent);

}  // namespace ferret::dump
