/*
 * Prints one tagged diagnostic record field by field, or reports why it cannot be decoded. The
 * codec's decoder judges the record first; only an accepted one is printed, with positions worked
 * out from the raw bytes so that each line can carry its offset. For a refused one the length
 * field is examined again to word the reason.
 */
#include "tools/ferret_dump/diagnostic_dump.h"

#include <cstdio>
#include <memory>

#include "protocol/diagnostic_record.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

constexpr const char* kContext = "diagnostic";
constexpr int kLengthBytes = 2;
constexpr int kCodeBytes = 2;
// L counts the code and the flag byte beside the text.
constexpr std::int32_t kFixedPart = kCodeBytes + 1;

struct ReleaseDiagnostic {
  void operator()(DiagnosticRecord* record) const { releaseDiagnosticRecord(record); }
};

// Why decodeDiagnosticRecord refused the record that starts at lengthAt.
std::string diagnosticProblem(const std::uint8_t* lengthAt, Extent inner) {
  std::int32_t length = 0;
  if (decodeFixedInt(length, kLengthBytes, lengthAt, inner.end) == nullptr)
    return "diagnostic length runs past " + endOf(inner);
  if (length < kFixedPart)
    return "diagnostic length " + std::to_string(length) + " is below " + std::to_string(kFixedPart);
  // Counted from lengthAt, so the length field and the terminator, which L leaves out, are added.
  // With L = 10 and 9 bytes left, 13 are needed and the message says 4 bytes.
  const std::size_t needed = static_cast<std::size_t>(length) + 1 + kLengthBytes;
  const auto available = static_cast<std::size_t>(inner.end - lengthAt);
  return "diagnostic (" + byteCount(static_cast<std::size_t>(length)) + " and its terminator) runs past " +
         endOf(inner) + " by " + byteCount(needed - available);
}

// Prints a line only for an unexpected terminator byte; the normal one goes unmentioned.
void dumpTerminator(Dissection& dissection, const std::uint8_t* at) {
  if (*at == kDiagnosticTerminator)
    return;
  char text[48];
  std::snprintf(text, sizeof text, "0x%02X (not 0x%02X)", *at, kDiagnosticTerminator);
  dissection.field(at, "terminator", text);
}

// Call only for a record that has been decoded: the length is read again without a check and the
// text length is derived by subtraction. With L = 8 the text has 5 bytes, the flag sits at codeAt
// + 7 and the terminator at codeAt + 8.
void dumpParts(Dissection& dissection, const DiagnosticRecord& record, const std::uint8_t* lengthAt) {
  std::int32_t length = 0;
  decodeFixedInt(length, kLengthBytes, lengthAt, lengthAt + kLengthBytes);
  const std::uint8_t* codeAt = lengthAt + kLengthBytes;
  const auto textLength = static_cast<std::size_t>(length - kFixedPart);
  dissection.field(lengthAt, "length", std::to_string(length));
  dissection.field(codeAt, "code", quoteText({codeAt, kCodeBytes}));
  if (textLength > 0)
    dissection.field(codeAt + kCodeBytes, "text", quoteText({codeAt + kCodeBytes, textLength}));
  dissection.field(codeAt + kCodeBytes + textLength, "flag", std::to_string(record.flag));
  dumpTerminator(dissection, codeAt + kCodeBytes + textLength + 1);
}

}  // namespace

const std::uint8_t* dumpDiagnostic(Dissection& dissection, const std::uint8_t* position, Extent inner) {
  std::uint32_t tag = 0;
  // The tag is decoded separately just to find where the length field starts;
  // decodeDiagnosticRecord below begins at the tag again.
  const std::uint8_t* lengthAt = decodeTag(tag, position, inner.end);
  if (lengthAt == nullptr)
    return dissection.fail(position, kContext, varIntProblem(position, inner, "field tag"));
  DiagnosticRecord* decoded = nullptr;
  const std::uint8_t* after = decodeDiagnosticRecord(decoded, position, inner.end);
  if (after == nullptr)
    return dissection.fail(position, kContext, diagnosticProblem(lengthAt, inner));
  // Takes ownership once decoding has succeeded, so the record is released on leaving the
  // function.
  const std::unique_ptr<DiagnosticRecord, ReleaseDiagnostic> record(decoded);
  dissection.line(position, kContext);
  Indent indent(dissection.printer());
  dumpParts(dissection, *record, lengthAt);
  return after;
}

}  // namespace ferret::dump
