/*
 * Builds, frees, encodes and decodes a reference to a whole document or to a chunk of one. The
 * chunk type decides which range members count: none, two numbers or two markers, and the release,
 * encode and decode paths branch on it. On the wire the tag of the document id already tells
 * whether chunk fields follow, so the decoder looks at that tag first and reads the chunk last.
 */
#include <cstring>

#include "app/base/checked_memory.h"
#include "app/base/error_box.h"
#include "protocol/wais_info_records.h"
#include "protocol/wais_tags.h"

namespace ferret {
namespace {

constexpr const char* kUnknownChunkTypeMessage = "Implementation error: unknown chuck type";

// Takes over documentId and type without copying them; releaseDocumentReference frees both. The
// zero fill lets a half-filled reference be released at any stage.
DocumentReference* newReference(DocumentId* documentId, char* type, std::int32_t chunkType) {
  auto* reference = static_cast<DocumentReference*>(checkedAlloc(sizeof(DocumentReference)));
  std::memset(reference, 0, sizeof(DocumentReference));
  reference->documentId = documentId;
  reference->type = type;
  reference->chunkType = chunkType;
  return reference;
}

bool hasNumericRange(std::int32_t chunkType) {
  return chunkType == kByteRange || chunkType == kLineRange;
}

// The chunk type goes first because decodeChunk needs it to know whether numbers or markers
// follow.
std::uint8_t* encodeChunk(const DocumentReference* reference, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeNumberField(reference->chunkType, tags::kChunkType, position, spaceLeft);
  if (reference->chunkType == kMarkerRange) {
    position = encodeAnyField(reference->startMarker, tags::kChunkStart, position, spaceLeft);
    return encodeAnyField(reference->endMarker, tags::kChunkEnd, position, spaceLeft);
  }
  position = encodeNumberField(reference->startPosition, tags::kChunkStart, position, spaceLeft);
  return encodeNumberField(reference->endPosition, tags::kChunkEnd, position, spaceLeft);
}

// The chunk fields are read by position: their tags are not looked at.
const std::uint8_t* decodeChunk(DocumentReference* reference, const std::uint8_t* position,
                                const std::uint8_t* end) {
  // decodeNumberField leaves the variable alone when the content is longer than 4 bytes; the
  // absent value then matches no range and the decoding fails.
  reference->chunkType = kAbsentNumber;
  position = decodeNumberField(reference->chunkType, position, end);
  if (position == nullptr)
    return nullptr;
  if (hasNumericRange(reference->chunkType)) {
    // For the same reason an overlong position reads as absent and not as 0 from the zero fill.
    reference->startPosition = kAbsentNumber;
    reference->endPosition = kAbsentNumber;
    position = decodeNumberField(reference->startPosition, position, end);
    return decodeNumberField(reference->endPosition, position, end);
  }
  // chunkType is already set here, so if the end marker fails, the caller's release also frees the
  // start marker.
  if (reference->chunkType == kMarkerRange) {
    position = decodeAnyField(reference->startMarker, position, end);
    return decodeAnyField(reference->endMarker, position, end);
  }
  // Reached for an unknown type, and also for kWholeDocument, which does not belong behind a
  // chunk's id tag.
  return nullptr;
}

}  // namespace

DocumentReference* buildDocumentReference(DocumentId* documentId, char* type, std::int32_t chunkType,
                                          std::int32_t start, std::int32_t end) {
  DocumentReference* reference = newReference(documentId, type, chunkType);
  // For a whole document start and end are ignored and the positions stay 0.
  if (chunkType != kWholeDocument) {
    reference->startPosition = start;
    reference->endPosition = end;
  }
  return reference;
}

DocumentReference* buildDocumentReference(DocumentId* documentId, char* type, AnyBuffer* startMarker,
                                          AnyBuffer* endMarker) {
  DocumentReference* reference = newReference(documentId, type, kMarkerRange);
  reference->startMarker = startMarker;
  reference->endMarker = endMarker;
  return reference;
}

void releaseDocumentReference(DocumentReference* reference) {
  if (reference == nullptr)
    return;
  releaseAny(reference->documentId);
  releaseMemory(reference->type);
  // The markers are touched for this type alone, so chunkType must agree with what was stored in
  // the range members.
  if (reference->chunkType == kMarkerRange) {
    releaseAny(reference->startMarker);
    releaseAny(reference->endMarker);
  }
  releaseMemory(reference);
}

std::uint8_t* encodeDocumentReference(const DocumentReference* reference, std::uint8_t* position,
                                      SpaceLeft& spaceLeft) {
  if (reference == nullptr)
    return position;
  const std::uint32_t idTag =
      reference->chunkType == kWholeDocument ? tags::kDocumentId : tags::kChunkDocumentId;
  position = encodeAnyField(reference->documentId, idTag, position, spaceLeft);
  position = encodeStringField(reference->type, tags::kDocumentType, position, spaceLeft);
  if (reference->chunkType == kWholeDocument)
    return position;
  if (hasNumericRange(reference->chunkType) || reference->chunkType == kMarkerRange)
    return encodeChunk(reference, position, spaceLeft);
  showErrorBox(kUnknownChunkTypeMessage);
  return position;
}

const std::uint8_t* decodeDocumentReference(DocumentReference*& reference, const std::uint8_t* position,
                                            const std::uint8_t* end) {
  reference = nullptr;
  // Peeking leaves the tag for decodeAnyField to consume; the value is kept because it decides
  // later whether a chunk is read. At the end of the input it is -1, which is refused before
  // anything is allocated.
  const std::int32_t idTag = peekTag(position, end);
  if (idTag != static_cast<std::int32_t>(tags::kDocumentId) &&
      idTag != static_cast<std::int32_t>(tags::kChunkDocumentId))
    return nullptr;
  DocumentReference* draft = newReference(nullptr, nullptr, kWholeDocument);
  position = decodeAnyField(draft->documentId, position, end);
  // The type is optional: without its tag draft->type stays null and reading goes on at the same
  // position.
  if (position != nullptr && peekTag(position, end) == static_cast<std::int32_t>(tags::kDocumentType))
    position = decodeStringField(draft->type, position, end);
  if (position != nullptr && idTag == static_cast<std::int32_t>(tags::kChunkDocumentId))
    position = decodeChunk(draft, position, end);
  // Failures of the id, the type and the chunk all meet here, where the draft and whatever it
  // already holds are freed.
  if (position == nullptr) {
    releaseDocumentReference(draft);
    return nullptr;
  }
  reference = draft;
  return position;
}

}  // namespace ferret
