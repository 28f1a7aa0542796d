/*
 * Decodes, checks and encodes UTF-8. The decoder takes the length from the lead byte, gathers six
 * bits from each continuation byte and then refuses values that length may not carry. The check of
 * a whole text steps from sequence to sequence with that decoder, taking ASCII by a shorter path.
 */
#include "base/utf8_sequence.h"

#include <cstdint>
#include <cstring>

namespace ferret {
namespace {

// Gives 0 for bytes that cannot lead: 80 to BF are continuation bytes, C0 and C1 could only begin
// overlong forms, and F5 upwards would exceed U+10FFFF.
std::size_t expectedLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

}  // namespace

std::size_t utf8SequenceAt(std::string_view bytes, std::size_t offset, char32_t& code) {
  if (offset >= bytes.size())
    return 0;
  const auto lead = static_cast<unsigned char>(bytes[offset]);
  const std::size_t length = expectedLength(lead);
  if (length == 0 || length > bytes.size() - offset)
    return 0;
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // For E2 82 AC the mask leaves 2; adding six bits at a time gives 0x82, then 0x20AC.
  char32_t value = lead & kLeadMask[length];
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(bytes[offset + k]);
    if ((byte & 0xC0) != 0x80)
      return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The shape alone is not enough: E0 80 AF has three proper bytes but yields 0x2F, below 0x800,
  // and is refused as overlong.
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  // Written only on success, so the caller's code is untouched when 0 is returned.
  code = value;
  return length;
}

bool isUtf8Text(std::string_view bytes) {
  char32_t code = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // Eight ASCII bytes at a time.
    std::uint64_t word = 0;
    // memcpy reads the word at any alignment, and the mask tests the top bit of each byte, so byte
    // order does not matter.
    while (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0))
      i += 8;
    if (i >= bytes.size())
      break;
    // A word that failed the test may still begin with ASCII, as may the last seven bytes; those
    // are taken singly.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceAt(bytes, i, code);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

std::string utf8Of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF)) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code >= 0x10000 && code <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += '?';
  }
  return out;
}

}  // namespace ferret
