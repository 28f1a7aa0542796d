/*
 * Renders the content of a field as text, with fieldValue choosing the form by the field's kind.
 * Number fields go back through the codec's decoder, joined name lists are cut at their separator
 * bytes, and kinds without a form of their own appear as byte strings.
 */
#include "tools/ferret_dump/field_values.h"

#include <cstdio>
#include <vector>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"
#include "protocol/pdu_types.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

constexpr int kMaxNumberBytes = 4;
constexpr std::uint8_t kNameSeparator = 0x1F;
constexpr std::uint8_t kPairSeparator = 0x1E;

std::vector<std::span<const std::uint8_t>> split(std::span<const std::uint8_t> bytes, std::uint8_t separator) {
  std::vector<std::span<const std::uint8_t>> parts;
  std::size_t begin = 0;
  // Runs one step past the last byte so that the final part is stored too. n separators give n + 1
  // parts: 0x1F 0x61 split at 0x1F yields an empty part and "a", and empty input yields one empty
  // part.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == separator) {
      parts.push_back(bytes.subspan(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

std::string quotedList(std::span<const std::uint8_t> bytes, std::uint8_t separator) {
  std::string out;
  for (auto part : split(bytes, separator))
    out += (out.empty() ? "" : ", ") + quoteText(part);
  return out;
}

// Each pair as ("database", "element set"); a single entry is sent as 0x1F x.
std::string elementSetNames(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (auto pair : split(bytes, kPairSeparator))
    out += (out.empty() ? "(" : " (") + quotedList(pair, kNameSeparator) + ")";
  return out;
}

std::string optionsValue(std::span<const std::uint8_t> bytes) {
  return hexBytes(bytes) + " (flags " + bitFlags(bytes, kOptionFlagCount) + ")";
}

}  // namespace

std::string numberValue(const FieldSpan& span) {
  if (span.length == 0)
    return "(empty: absent)";
  // Wider content is shown as raw bytes, since the decoder ignores it and a decoded value would
  // mislead.
  if (span.length > kMaxNumberBytes)
    return "(" + std::to_string(span.length) + "-byte number, ignored) " + hexBytes(span.bytes());
  std::int32_t value = kAbsentNumber;
  // Takes the field from its tag on, not from its content.
  decodeNumberField(value, span.start, span.end());
  return std::to_string(value) + (value == kAbsentNumber ? " (absent)" : "");
}

std::string booleanValue(std::uint8_t byte) {
  if (byte == 1 || byte == 0)
    return byte == 1 ? "true" : "false";
  char text[32];
  std::snprintf(text, sizeof text, "false (byte 0x%02X)", byte);
  return text;
}

std::span<const std::uint8_t> bytesOf(const AnyBuffer* any) {
  if (any == nullptr || any->bytes == nullptr)
    return {};
  return {any->bytes, any->size};
}

std::string bitFlags(std::span<const std::uint8_t> bytes, int count) {
  // The bit map points into this copy, which therefore has to live until the loop is done.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  const BitMap map{static_cast<std::uint32_t>(copy.size()), copy.data()};
  std::string out;
  // The number of flags comes from count, not from the bytes: a count of 5 prints five flags even
  // for a one-byte map.
  for (int i = 0; i < count; ++i)
    out += (i > 0 ? " " : "") + std::to_string(bitMapBit(static_cast<std::uint32_t>(i), &map));
  return out;
}

std::string fieldValue(FieldKind kind, const FieldSpan& span) {
  switch (kind) {
    case FieldKind::kNumber: return numberValue(span);
    case FieldKind::kText: return quoteText(span.bytes());
    case FieldKind::kBitMap: return hexBytes(span.bytes());
    case FieldKind::kOptions: return optionsValue(span.bytes());
    case FieldKind::kDatabaseNames: return quotedList(span.bytes(), kNameSeparator);
    case FieldKind::kElementSetNames: return elementSetNames(span.bytes());
    default: return byteString(span.bytes());
  }
}

}  // namespace ferret::dump
