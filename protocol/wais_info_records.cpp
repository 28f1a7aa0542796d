/*
 * Builds, frees, encodes and decodes document references, the WAIS part of an InitializeResponse,
 * and search information, which carries a list of references. The initialize part runs through the
 * shared field table functions; the other two are coded by hand, as their fields depend on a chunk
 * type or repeat. Builders keep the pointers they are given, and the matching release functions
 * free them. Decoders fill a separate record and store it in the caller's pointer on success, so a
 * failed decode leaves that pointer null.
 */
#include "protocol/wais_info_records.h"

#include <array>
#include <cstring>

#include "base/checked_memory.h"
#include "base/error_box.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/table_record.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

constexpr const char* kUnknownChunkTypeMessage = "Implementation error: unknown chuck type";

// Takes over documentId and type without copying them. The zeroing leaves both markers null, so a
// draft whose decoding stops halfway through its markers can still be released.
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

// The caller must have ruled out whole documents and unknown types, because whatever is not
// kMarkerRange is written as two numbers. Numbers and markers share the start and end tags, so the
// chunk type has to go first to tell the reader which form follows.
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
  reference->chunkType = kAbsentNumber;
  position = decodeNumberField(reference->chunkType, position, end);
  if (position == nullptr)
    return nullptr;
  // The chunk type just read is the one clue to the form of the next two fields, since their tags
  // are the same for numbers and markers.
  if (hasNumericRange(reference->chunkType)) {
    reference->startPosition = kAbsentNumber;
    reference->endPosition = kAbsentNumber;
    position = decodeNumberField(reference->startPosition, position, end);
    return decodeNumberField(reference->endPosition, position, end);
  }
  if (reference->chunkType == kMarkerRange) {
    position = decodeAnyField(reference->startMarker, position, end);
    return decodeAnyField(reference->endMarker, position, end);
  }
  // Other types fail the decode, kWholeDocument included: a whole document travels under the plain
  // id tag and has no chunk fields.
  return nullptr;
}

}  // namespace

// For kWholeDocument start and end are ignored and the positions stay 0. Marker ranges belong to
// the overload below, because encoding and release read the marker pointers for that type.
DocumentReference* buildDocumentReference(DocumentId* documentId, char* type, std::int32_t chunkType,
                                          std::int32_t start, std::int32_t end) {
  DocumentReference* reference = newReference(documentId, type, chunkType);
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

// Frees the id, the type text and, for kMarkerRange, both markers. The chunk type decides whether
// the markers are looked at, so it must keep matching the fields that were set.
void releaseDocumentReference(DocumentReference* reference) {
  if (reference == nullptr)
    return;
  releaseAny(reference->documentId);
  releaseMemory(reference->type);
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
  // The id tag announces the layout: after kDocumentId no chunk fields follow, after
  // kChunkDocumentId the decoder insists on them.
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
  // Peeking leaves the id field unread, so decodeAnyField below can take it whole, while idTag is
  // kept to decide later whether chunk fields must follow.
  const std::int32_t idTag = peekTag(position, end);
  if (idTag != static_cast<std::int32_t>(tags::kDocumentId) &&
      idTag != static_cast<std::int32_t>(tags::kChunkDocumentId))
    return nullptr;
  // Starting as kWholeDocument keeps releaseDocumentReference away from the markers until
  // decodeChunk has read the real type.
  DocumentReference* draft = newReference(nullptr, nullptr, kWholeDocument);
  position = decodeAnyField(draft->documentId, position, end);
  // The type text is optional. If another tag comes next, the type stays null and that field is
  // left for whoever reads on.
  if (position != nullptr && peekTag(position, end) == static_cast<std::int32_t>(tags::kDocumentType))
    position = decodeStringField(draft->type, position, end);
  if (position != nullptr && idTag == static_cast<std::int32_t>(tags::kChunkDocumentId))
    position = decodeChunk(draft, position, end);
  if (position == nullptr) {
    releaseDocumentReference(draft);
    return nullptr;
  }
  reference = draft;
  return position;
}

// The WAIS part of an InitializeResponse: two numbers and four texts, one
// table (tag, slot) that the encoder writes in order and the decoder fills in
// any order; see field_table.h.
namespace {

// Instantiated for the const record when encoding and for the plain one when decoding or
// releasing, so the three cannot disagree on tags. Row order is the order on the wire, and the
// four texts take consecutive tags from kInitFirstText.
template <typename Record>  // InitResponseInfo or const InitResponseInfo
FieldsOf<Record, 6> fieldsOfInitResponseInfo(Record& info) {
  return {{
      {tags::kChunkType, &info.firstNumber},
      {tags::kInitSecondNumber, &info.secondNumber},
      {tags::kInitFirstText, &info.texts[0]},
      {tags::kInitFirstText + 1, &info.texts[1]},
      {tags::kInitFirstText + 2, &info.texts[2]},
      {tags::kInitFirstText + 3, &info.texts[3]},
  }};
}

}  // namespace

InitResponseInfo* buildInitResponseInfo(std::int32_t firstNumber, std::int32_t secondNumber, char* text102,
                                        char* text103, char* text104, char* text105) {
  return newRecord(InitResponseInfo{firstNumber, secondNumber, {text102, text103, text104, text105}});
}

void releaseInitResponseInfo(InitResponseInfo* info) {
  releaseTableRecord(info, fieldsOfInitResponseInfo<InitResponseInfo>);
}

std::uint8_t* encodeInitResponseInfo(const InitResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kWaisInformation, kInitResponseInfoMaximum, info, fieldsOfInitResponseInfo<const InitResponseInfo>,
                           position, spaceLeft);
}

const std::uint8_t* decodeInitResponseInfo(InitResponseInfo*& info, const std::uint8_t* position,
                                           const std::uint8_t* end) {
  // decodeTableRecord stores nothing on failure, so the pointer is cleared here to keep a stale
  // value from looking like a result.
  info = nullptr;
  return decodeTableRecord(info, fieldsOfInitResponseInfo<InitResponseInfo>, position, end);
}

namespace {

bool tagIs(std::int32_t tag, std::uint32_t expected) {
  return tag == static_cast<std::int32_t>(expected);
}

// A text sent twice keeps the later one; the earlier is freed, not leaked.
const std::uint8_t* decodeText(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  // Decoding into a local first leaves the earlier text in place on failure, still owned by the
  // record and freed with it.
  char* decoded = nullptr;
  position = decodeStringField(decoded, position, end);
  if (position != nullptr) {
    releaseMemory(text);
    text = decoded;
  }
  return position;
}

// Appends in order of arrival. Once in the list the reference belongs to info, so a later failure
// frees it through releaseSearchInfo.
const std::uint8_t* decodeReference(SearchInfo* info, const std::uint8_t* position, const std::uint8_t* end) {
  DocumentReference* reference = nullptr;
  position = decodeDocumentReference(reference, position, end);
  if (position != nullptr)
    info->references = appendToList(info->references, reference);
  return position;
}

// Handles one field, chosen by its tag, so the fields may come in any order. A reference has no
// header of its own: its id tag starts it, and decodeDocumentReference consumes the type and chunk
// fields that follow.
const std::uint8_t* decodeSearchField(SearchInfo* info, const std::uint8_t* position, const std::uint8_t* end) {
  const std::int32_t tag = peekTag(position, end);
  if (tagIs(tag, tags::kQuestionWords))
    return decodeText(info->questionWords, position, end);
  if (tagIs(tag, tags::kChunkDocumentId) || tagIs(tag, tags::kDocumentId))
    return decodeReference(info, position, end);
  // Accepted and stepped over: the value is not kept, and encodeSearchFields does not write this
  // tag.
  if (tagIs(tag, tags::kSearchInfoUnused))
    return skipField(position, end);
  if (tagIs(tag, tags::kSearchInfoNumber))
    return decodeNumberField(info->number, position, end);
  if (tagIs(tag, tags::kSearchInfoFirstText))
    return decodeText(info->firstText, position, end);
  if (tagIs(tag, tags::kSearchInfoSecondText))
    return decodeText(info->secondText, position, end);
  if (tagIs(tag, tags::kMaximumDocuments))
    return decodeNumberField(info->maximumDocuments, position, end);
  // A tag not listed above fails the whole search information instead of being skipped.
  return nullptr;
}

std::uint8_t* encodeSearchFields(const SearchInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeStringField(info->questionWords, tags::kQuestionWords, position, spaceLeft);
  // References are written one after another without a count; the next id tag shows the reader
  // where a new one begins.
  forEachInList(info->references, [&](const DocumentReference* reference) {
    position = encodeDocumentReference(reference, position, spaceLeft);
  });
  position = encodeNumberField(info->number, tags::kSearchInfoNumber, position, spaceLeft);
  position = encodeStringField(info->firstText, tags::kSearchInfoFirstText, position, spaceLeft);
  position = encodeStringField(info->secondText, tags::kSearchInfoSecondText, position, spaceLeft);
  return encodeNumberField(info->maximumDocuments, tags::kMaximumDocuments, position, spaceLeft);
}

}  // namespace

// Takes over the texts, the null-terminated reference list and the references in it; nothing is
// copied.
SearchInfo* buildSearchInfo(char* questionWords, DocumentReference** references, std::int32_t number,
                            char* firstText, char* secondText, std::int32_t maximumDocuments) {
  auto* info = static_cast<SearchInfo*>(checkedAlloc(sizeof(SearchInfo)));
  info->questionWords = questionWords;
  info->references = references;
  info->number = number;
  info->firstText = firstText;
  info->secondText = secondText;
  info->maximumDocuments = maximumDocuments;
  return info;
}

// The references are freed before the array that points to them. A caller that wants to keep the
// parts uses releaseSearchInfoShell, which frees the record alone.
void releaseSearchInfo(SearchInfo* info) {
  if (info == nullptr)
    return;
  releaseMemory(info->questionWords);
  forEachInList(info->references, releaseDocumentReference);
  releaseMemory(info->references);
  releaseMemory(info->firstText);
  releaseMemory(info->secondText);
  releaseSearchInfoShell(info);
}

void releaseSearchInfoShell(SearchInfo* info) {
  releaseMemory(info);
}

std::uint8_t* encodeSearchInfo(const SearchInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (info == nullptr)
    return position;
  std::uint8_t* const start = position;
  int reserve = 0;
  // The content length is unknown until the fields are written, so room for the header is set
  // aside here and its size kept in reserve. closeCompoundField needs that size and start to
  // complete the header afterwards.
  position = reserveCompoundField(tags::kWaisInformation, kSearchInfoMaximum, start, spaceLeft, reserve);
  position = encodeSearchFields(info, position, spaceLeft);
  // Must come before the length is computed, since position - start has no meaning for a null
  // position.
  if (position == nullptr)
    return nullptr;
  return closeCompoundField(tags::kWaisInformation, static_cast<std::int32_t>(position - start), reserve, start,
                            spaceLeft);
}

const std::uint8_t* decodeSearchInfo(SearchInfo*& info, const std::uint8_t* position, const std::uint8_t* end) {
  info = nullptr;
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  position = decodeFieldHeader(tag, length, position, end);
  if (position == nullptr)
    return nullptr;
  const std::uint8_t* const fieldEnd = position + length;
  // Null pointers and kAbsentNumber mark what the message does not supply, and they let the draft
  // be released after a failure at any field.
  SearchInfo* draft = buildSearchInfo(nullptr, nullptr, kAbsentNumber, nullptr, nullptr, kAbsentNumber);
  // Fields are bounded by fieldEnd rather than end, so none can take bytes that belong to whatever
  // follows the record. With length 0 the loop does not run and the result has everything absent.
  while (position != nullptr && position < fieldEnd)
    position = decodeSearchField(draft, position, fieldEnd);
  if (position == nullptr) {
    releaseSearchInfo(draft);
    return nullptr;
  }
  info = draft;
  return position;
}

}  // namespace ferret
