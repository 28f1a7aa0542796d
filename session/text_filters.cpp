#include "session/text_filters.h"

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

}  // namespace

std::string filterDocumentText(const std::uint8_t* bytes, std::size_t size) {
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size;) {
    const std::uint8_t byte = bytes[i];
    if (byte == kEscapeByte) {
      const std::size_t length = escapeLength(bytes, i, size);
      if (length == 0)
        break;
      i += length;
      continue;
    }
    if (byte == '\n' || byte == '\r')
      out.push_back('\n');
    else if (byte == '\t' || isPrintable(byte))
      out.push_back(static_cast<char>(byte));
    ++i;
  }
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
