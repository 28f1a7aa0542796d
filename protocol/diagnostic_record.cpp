/*
 * Converts a diagnostic between a heap record and its byte layout, whose length is a plain
 * two-byte number and not a var-int. The record owns its text, so records from the builder and
 * from the decoder both end in releaseDiagnosticRecord. The encoder tests no step on its own: a
 * null position passes through the remaining calls and becomes the result. The decoder makes its
 * checks before it allocates, so refused input leaves nothing to free.
 */
#include "protocol/diagnostic_record.h"

#include <cstring>

#include "base/checked_memory.h"

namespace ferret {

namespace {

constexpr int kCodeLength = 2;
constexpr int kLengthFieldBytes = 2;
// L counts the code characters and the flag byte beside the text.
constexpr std::uint32_t kFixedPartLength = kCodeLength + 1;
// 0xFFFE - 3 = 0xFFFB characters, which keeps L within its two bytes.
constexpr std::uint32_t kMaxDiagnosticTextLength = kMaxDiagnosticLength - kFixedPartLength;

std::uint8_t* encodeCodeAndText(const DiagnosticRecord* record, std::uint32_t textLength, std::uint8_t* position,
                                SpaceLeft& spaceLeft) {
  position = encodeRawBytes(reinterpret_cast<const std::uint8_t*>(record->code), kCodeLength, position,
                            spaceLeft);
  // Covers a null text too, whose pointer must not reach the raw write.
  if (textLength == 0)
    return position;
  return encodeRawBytes(reinterpret_cast<const std::uint8_t*>(record->text), textLength, position, spaceLeft);
}

// A new zero-terminated copy of length bytes.
char* copyText(const std::uint8_t* bytes, std::uint32_t length) {
  auto* text = static_cast<char*>(checkedAlloc(std::size_t{length} + 1));
  std::memcpy(text, bytes, length);
  text[length] = '\0';
  return text;
}

}  // namespace

DiagnosticRecord* buildDiagnosticRecord(std::int16_t flag, const char* code, const char* text) {
  auto* record = static_cast<DiagnosticRecord*>(checkedAlloc(sizeof(DiagnosticRecord)));
  record->flag = flag;
  // A null or one-character code leaves zeros behind it, and the third byte stays 0 as the
  // terminator.
  std::memset(record->code, 0, sizeof record->code);
  for (int i = 0; code != nullptr && i < kCodeLength && code[i] != '\0'; ++i)
    record->code[i] = code[i];
  record->text = duplicateString(text);
  return record;
}

void releaseDiagnosticRecord(DiagnosticRecord* record) {
  if (record == nullptr)
    return;
  releaseMemory(record->text);
  releaseMemory(record);
}

std::uint8_t* encodeDiagnosticRecord(const DiagnosticRecord* record, std::uint8_t* position,
                                     SpaceLeft& spaceLeft) {
  if (record == nullptr)
    return position;
  std::size_t textLength = record->text == nullptr ? 0 : std::strlen(record->text);
  if (textLength > kMaxDiagnosticTextLength)
    textLength = kMaxDiagnosticTextLength;
  const auto length = static_cast<std::uint32_t>(textLength);
  position = encodeTag(kDiagnosticTag, position, spaceLeft);
  // For the text "abc" L is 3 + 3 = 6, and the whole record takes 1 + 2 + 6 + 1 = 10 bytes.
  position = encodeFixedInt(static_cast<std::int32_t>(kFixedPartLength + length), kLengthFieldBytes, position,
                            spaceLeft);
  position = encodeCodeAndText(record, length, position, spaceLeft);
  position = encodeByte(static_cast<std::uint32_t>(record->flag), position, spaceLeft);
  return encodeByte(kDiagnosticTerminator, position, spaceLeft);
}

const std::uint8_t* decodeDiagnosticRecord(DiagnosticRecord*& record, const std::uint8_t* position,
                                           const std::uint8_t* end) {
  std::uint32_t tag = 0;
  std::int32_t length = 0;
  position = decodeFixedInt(length, kLengthFieldBytes, decodeTag(tag, position, end), end);
  // L below 3 would make the unsigned text length further down wrap around.
  if (position == nullptr || length < static_cast<std::int32_t>(kFixedPartLength))
    return nullptr;
  const auto recordLength = static_cast<std::uint32_t>(length);
  // The record and its terminator must lie inside the input; the terminator's value is not examined.
  if (position > end || static_cast<std::size_t>(end - position) < std::size_t{recordLength} + 1)
    return nullptr;
  auto* result = static_cast<DiagnosticRecord*>(checkedAlloc(sizeof(DiagnosticRecord)));
  result->code[0] = static_cast<char>(position[0]);
  result->code[1] = static_cast<char>(position[1]);
  result->code[2] = '\0';
  // With L = 6 the text is bytes 2 to 4 from position, the flag byte 5 and the terminator byte 6;
  // the result is position + 7.
  const std::uint32_t textLength = recordLength - kFixedPartLength;
  // An empty text is read back as null, not as "".
  result->text = textLength > 0 ? copyText(position + kCodeLength, textLength) : nullptr;
  result->flag = static_cast<std::int8_t>(position[recordLength - 1]);  // NOLINT(bugprone-signed-char-misuse): a signed byte
  // Set on success alone; after a failure the caller's pointer is unchanged.
  record = result;
  return position + recordLength + 1;
}

}  // namespace ferret
