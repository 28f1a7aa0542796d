/*
 * Turns raw bytes into the one-line texts of the dump. Quoted texts are built byte by byte through
 * appendEscaped, hex strings through appendHexPair, and byteString combines the two forms.
 */
#include "tools/ferret_dump/text_rendering.h"

#include <algorithm>
#include <string>

namespace ferret::dump {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isPrintable(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; }

void appendHexPair(std::string& out, std::uint8_t byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// The named escapes are tried first because the backslash and the quote are printable and would
// otherwise pass unescaped. A byte such as 0x1F falls through to the end and becomes \x1F.
void appendEscaped(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    default: break;
  }
  if (isPrintable(byte)) {
    out += static_cast<char>(byte);
    return;
  }
  // Control and 8-bit bytes never reach the terminal as they are.
  out += "\\x";
  appendHexPair(out, byte);
}

}  // namespace

std::string byteCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

std::string quoteText(std::span<const std::uint8_t> bytes) {
  std::string out = "\"";
  for (std::uint8_t byte : bytes)
    appendEscaped(out, byte);
  out += '"';
  return out;
}

// The text must not be null, as its length is found by looking for the terminating zero.
std::string quoteText(const char* text) {
  return quoteText({reinterpret_cast<const std::uint8_t*>(text), std::char_traits<char>::length(text)});
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return "(empty)";
  const std::size_t shown = std::min(bytes.size(), kHexPreviewBytes);
  std::string out;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0)
      out += ' ';
    appendHexPair(out, bytes[i]);
  }
  // With 65 bytes, 64 pairs are followed by " ... (65 bytes)"; with 64 nothing is added.
  if (shown < bytes.size())
    out += " ... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

std::string byteString(std::span<const std::uint8_t> bytes) {
  std::string out = hexBytes(bytes);
  // The test for empty is needed because all_of is true for an empty range, which would add a pair
  // of bare quotes after "(empty)".
  if (!bytes.empty() && bytes.size() <= kHexPreviewBytes && std::all_of(bytes.begin(), bytes.end(), isPrintable))
    out += " (" + quoteText(bytes) + ")";
  return out;
}

}  // namespace ferret::dump
