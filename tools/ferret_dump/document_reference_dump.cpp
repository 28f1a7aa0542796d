/*
 * Shows a document reference from two sources with the same labels. From the wire, the walk goes
 * through id, optional type, then chunk type, start and end; a reader hands on the position after
 * its field, and null ends the walk once a failure is recorded. The tag of the id field decides
 * whether a chunk follows. From an already decoded struct, the same items are printed without
 * offsets.
 */
#include "tools/ferret_dump/document_reference_dump.h"

#include "protocol/basic_encoding.h"
#include "protocol/wais_tags.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/field_values.h"
#include "tools/ferret_dump/record_dump.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

constexpr const char* kContext = "DocumentReference";

// The chunk type field, read by position as the decoder reads it.
const std::uint8_t* dumpChunkType(Dissection& dissection, const std::uint8_t* position, Extent inner,
                                  std::int32_t& chunkType) {
  if (position >= inner.end)
    return dissection.fail(position, kContext, "chunk type is missing at " + endOf(inner));
  FieldSpan span;
  std::string problem;
  if (!readFieldSpan(position, inner, span, problem))
    return dissection.fail(position, kContext, problem);
  decodeNumberField(chunkType, position, span.end());
  dissection.field(position, nameWithTag("chunk type", tags::kChunkType, span.tag), chunkTypeValue(chunkType));
  return span.end();
}

const std::uint8_t* dumpChunk(Dissection& dissection, const std::uint8_t* position, Extent inner) {
  std::int32_t chunkType = kAbsentNumber;
  // Remembered because position moves past the chunk type, while an unknown value is reported at
  // the field that holds it.
  const std::uint8_t* chunkAt = position;
  position = dumpChunkType(dissection, position, inner, chunkType);
  if (position == nullptr)
    return nullptr;
  // Type 0, the whole document, is refused here as well, because a reference whose id tag
  // announces a chunk needs a start and an end.
  if (chunkType != kByteRange && chunkType != kLineRange && chunkType != kMarkerRange)
    return dissection.fail(chunkAt, kContext, "unknown chunk type " + std::to_string(chunkType));
  // Markers are byte strings, whereas byte and line ranges have numeric bounds.
  const FieldKind kind = chunkType == kMarkerRange ? FieldKind::kBytes : FieldKind::kNumber;
  position = dumpPositionalField(dissection, "start", tags::kChunkStart, kind, kContext, position, inner);
  if (position == nullptr)
    return nullptr;
  return dumpPositionalField(dissection, "end", tags::kChunkEnd, kind, kContext, position, inner);
}

}  // namespace

std::string chunkTypeValue(std::int32_t chunkType) {
  switch (chunkType) {
    case kWholeDocument: return "0 (whole document)";
    case kByteRange: return "1 (byte range)";
    case kLineRange: return "2 (line range)";
    case kMarkerRange: return "3 (marker range)";
    default: return std::to_string(chunkType);
  }
}

const std::uint8_t* dumpDocumentReference(Dissection& dissection, const std::uint8_t* position, Extent inner) {
  FieldSpan id;
  std::string problem;
  // Checked before the heading is printed, so an unreadable id leaves no heading without content.
  if (!readFieldSpan(position, inner, id, problem))
    return dissection.fail(position, kContext, problem);
  dissection.line(position, kContext);
  Indent indent(dissection.printer());
  dissection.field(position, "document id", byteString(id.bytes()));
  position = id.end();
  // The type may be left out; a field with another tag stays unread here for the chunk or the
  // caller.
  if (position < inner.end && peekTag(position, inner.end) == static_cast<std::int32_t>(tags::kDocumentType))
    position = dumpLeafField(dissection, "type", FieldKind::kText, kContext, position, inner);
  // Null means the type field failed. With kDocumentId the reference has no chunk and ends here;
  // another id tag leads on to the chunk.
  if (position == nullptr || id.tag == tags::kDocumentId)
    return position;
  return dumpChunk(dissection, position, inner);
}

void printDocumentReference(DumpPrinter& printer, const DocumentReference& reference) {
  printer.line(kNoOffset, kContext);
  Indent indent(printer);
  printer.field(kNoOffset, "document id", byteString(bytesOf(reference.documentId)));
  if (reference.type != nullptr)
    printer.field(kNoOffset, "type", quoteText(reference.type));
  printer.field(kNoOffset, "chunk type", chunkTypeValue(reference.chunkType));
  if (reference.chunkType == kByteRange || reference.chunkType == kLineRange) {
    printer.field(kNoOffset, "start", std::to_string(reference.startPosition));
    printer.field(kNoOffset, "end", std::to_string(reference.endPosition));
  } else if (reference.chunkType == kMarkerRange) {
    printer.field(kNoOffset, "start", byteString(bytesOf(reference.startMarker)));
    printer.field(kNoOffset, "end", byteString(bytesOf(reference.endMarker)));
  }
}

}  // namespace ferret::dump
