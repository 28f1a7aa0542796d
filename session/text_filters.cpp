#include "session/text_filters.h"

#include <array>
#include <cstring>

namespace ferret {
namespace {

constexpr std::size_t kShortEscapeLength = 2;
constexpr std::size_t kLongEscapeLength = 5;

bool isPrintable(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// Length of the escape sequence that starts at bytes[i]; 0 when it runs past size.
std::size_t escapeLength(const std::uint8_t* bytes, std::size_t i, std::size_t size) {
  if (i + 1 >= size)
    return 0;
  const std::size_t length = (bytes[i + 1] == '(' || bytes[i + 1] == ')') ? kShortEscapeLength : kLongEscapeLength;
  return i + length <= size ? length : 0;
}

// The bytes that the TEXT filter writes as they are.
std::array<bool, 256> unchangedBytes() {
  std::array<bool, 256> unchanged{};
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    unchanged[b] = b == '\n' || b == '\t' || isPrintable(b);
  }
  return unchanged;
}

// The end of the run of printable bytes (0x20-0x7E) from i, found eight bytes
// at a time; it may stop a little early, never late.
std::size_t printableRunEnd(const std::uint8_t* bytes, std::size_t i, std::size_t size) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  constexpr std::uint64_t kBlanks = 0x2020202020202020u;
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // A high bit in any of the three marks a byte of 0x80 or more, below
    // 0x20 (the subtraction borrows) or 0x7F (the addition reaches 0x80).
    if (((word | (word - kBlanks) | (word + kOnes)) & kHighBits) != 0)
      break;
  }
  return i;
}

}  // namespace

std::size_t filterDocumentText(const std::uint8_t* bytes, std::size_t size, char* out) {
  // Documents run to megabytes and are mostly bytes that pass unchanged: find
  // each run of those and copy it whole; only the other bytes are looked at
  // one by one.
  static const std::array<bool, 256> unchanged = unchangedBytes();
  char* const start = out;
  for (std::size_t i = 0; i < size;) {
    // Words of printable bytes, stepping over tabs and line feeds one by one.
    std::size_t run = printableRunEnd(bytes, i, size);
    while (run < size && unchanged[bytes[run]])
      run = printableRunEnd(bytes, run + 1, size);
    std::memcpy(out, bytes + i, run - i);
    out += run - i;
    if (run == size)
      break;
    i = run;
    const std::uint8_t byte = bytes[i];
    if (byte == kEscapeByte) {
      const std::size_t length = escapeLength(bytes, i, size);
      if (length == 0)
        break;
      i += length;
      continue;
    }
    if (byte == '\r')
      *out++ = '\n';
    ++i;  // any other byte is dropped
  }
  return static_cast<std::size_t>(out - start);
}

std::string filterDocumentText(const std::uint8_t* bytes, std::size_t size) {
  std::string out(size, '\0');
  out.resize(filterDocumentText(bytes, size, out.data()));
  return out;
}

char* stripEscapes(char* text) {
  if (text == nullptr)
    return text;
  auto* bytes = reinterpret_cast<std::uint8_t*>(text);
  const std::size_t size = std::strlen(text);
  std::size_t out = 0;
  for (std::size_t i = 0; i < size;) {
    if (bytes[i] != kEscapeByte) {
      bytes[out++] = bytes[i++];
      continue;
    }
    const std::size_t length = escapeLength(bytes, i, size);
    if (length == 0)
      break;
    i += length;
  }
  bytes[out] = '\0';
  return text;
}

char* cleanHeadline(char* text) {
  if (text == nullptr)
    return text;
  stripEscapes(text);
  char* start = text;
  while (*start == ' ')
    ++start;
  std::size_t length = std::strlen(start);
  while (length > 1 && !isPrintable(static_cast<std::uint8_t>(start[length - 1])))
    start[--length] = '\0';
  return start;
}

}  // namespace ferret
