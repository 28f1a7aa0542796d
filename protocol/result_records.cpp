#include "protocol/result_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/table_record.h"
#include "protocol/wais_tags.h"

namespace ferret {

// One document found by a search: the header the result list is made from.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // DocumentHeader or const DocumentHeader
FieldsOf<Record, 11> fieldsOfDocumentHeader(Record& header) {
  return {{
      {tags::kDocumentId, &header.documentId},
      {tags::kNumber117, &header.number117},
      {tags::kScore, &header.score},
      {tags::kNumber119, &header.number119},
      {tags::kDocumentLength, &header.documentLength},
      {tags::kNumber131, &header.number131},
      {tags::kTypeList, typeListSlot(header.types)},
      {tags::kText121, &header.text121},
      {tags::kText122, &header.text122},
      {tags::kHeadline, &header.headline},
      {tags::kText124, &header.text124},
  }};
}

}  // namespace

DocumentHeader* buildDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                    std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                    char** types, char* text121, char* text122, char* headline, char* text124) {
  return newRecord(DocumentHeader{documentId, number117, score, number119, documentLength, number131, types, text121,
                                  text122, headline, text124});
}

void releaseDocumentHeader(DocumentHeader* header) {
  releaseTableRecord(header, fieldsOfDocumentHeader<DocumentHeader>);
}

std::uint8_t* encodeDocumentHeader(const DocumentHeader* header, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentHeader, kDocumentHeaderMaximum, header, fieldsOfDocumentHeader<const DocumentHeader>,
                           position, spaceLeft);
}

const std::uint8_t* decodeDocumentHeader(DocumentHeader*& header, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(header, fieldsOfDocumentHeader<DocumentHeader>, position, end);
}

// A document header without types and texts; decoded and released unused.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // ShortDocumentHeader or const ShortDocumentHeader
FieldsOf<Record, 6> fieldsOfShortDocumentHeader(Record& header) {
  return {{
      {tags::kDocumentId, &header.documentId},
      {tags::kNumber117, &header.number117},
      {tags::kScore, &header.score},
      {tags::kNumber119, &header.number119},
      {tags::kDocumentLength, &header.documentLength},
      {tags::kNumber131, &header.number131},
  }};
}

}  // namespace

ShortDocumentHeader* buildShortDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                              std::int32_t number119, std::int32_t documentLength,
                                              std::int32_t number131) {
  return newRecord(ShortDocumentHeader{documentId, number117, score, number119, documentLength, number131});
}

void releaseShortDocumentHeader(ShortDocumentHeader* header) {
  releaseTableRecord(header, fieldsOfShortDocumentHeader<ShortDocumentHeader>);
}

std::uint8_t* encodeShortDocumentHeader(const ShortDocumentHeader* header, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kShortDocumentHeader, kShortDocumentHeaderMaximum, header, fieldsOfShortDocumentHeader<const ShortDocumentHeader>,
                           position, spaceLeft);
}

const std::uint8_t* decodeShortDocumentHeader(ShortDocumentHeader*& header, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(header, fieldsOfShortDocumentHeader<ShortDocumentHeader>, position, end);
}

// A document header with three more texts; decoded and released unused.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // LongDocumentHeader or const LongDocumentHeader
FieldsOf<Record, 14> fieldsOfLongDocumentHeader(Record& header) {
  return {{
      {tags::kDocumentId, &header.documentId},
      {tags::kNumber117, &header.number117},
      {tags::kScore, &header.score},
      {tags::kNumber119, &header.number119},
      {tags::kDocumentLength, &header.documentLength},
      {tags::kNumber131, &header.number131},
      {tags::kTypeList, typeListSlot(header.types)},
      {tags::kText121, &header.text121},
      {tags::kText122, &header.text122},
      {tags::kHeadline, &header.headline},
      {tags::kText124, &header.text124},
      {tags::kText128, &header.text128},
      {tags::kText129, &header.text129},
      {tags::kText130, &header.text130},
  }};
}

}  // namespace

LongDocumentHeader* buildLongDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                            std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                            char** types, char* text121, char* text122, char* headline, char* text124,
                                            char* text128, char* text129, char* text130) {
  return newRecord(LongDocumentHeader{documentId, number117, score, number119, documentLength, number131, types,
                                      text121, text122, headline, text124, text128, text129, text130});
}

void releaseLongDocumentHeader(LongDocumentHeader* header) {
  releaseTableRecord(header, fieldsOfLongDocumentHeader<LongDocumentHeader>);
}

std::uint8_t* encodeLongDocumentHeader(const LongDocumentHeader* header, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kLongDocumentHeader, kLongDocumentHeaderMaximum, header, fieldsOfLongDocumentHeader<const LongDocumentHeader>,
                           position, spaceLeft);
}

const std::uint8_t* decodeLongDocumentHeader(LongDocumentHeader*& header, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(header, fieldsOfLongDocumentHeader<LongDocumentHeader>, position, end);
}

// The answer to a retrieval: a range of a document's bytes.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // DocumentText or const DocumentText
FieldsOf<Record, 3> fieldsOfDocumentText(Record& text) {
  return {{
      {tags::kDocumentId, &text.documentId},
      {tags::kNumber117, &text.number117},
      {tags::kDocumentText, &text.documentText},
  }};
}

}  // namespace

DocumentText* buildDocumentText(DocumentId* documentId, std::int32_t number117, AnyBuffer* documentText) {
  return newRecord(DocumentText{documentId, number117, documentText});
}

void releaseDocumentText(DocumentText* text) {
  releaseTableRecord(text, fieldsOfDocumentText<DocumentText>);
}

std::uint8_t* encodeDocumentText(const DocumentText* text, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentTextRecord, kDocumentTextMaximum, text, fieldsOfDocumentText<const DocumentText>,
                           position, spaceLeft);
}

const std::uint8_t* decodeDocumentText(DocumentText*& text, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(text, fieldsOfDocumentText<DocumentText>, position, end);
}

// A document's headline texts; decoded and released unused.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // DocumentHeadline or const DocumentHeadline
FieldsOf<Record, 6> fieldsOfDocumentHeadline(Record& headline) {
  return {{
      {tags::kDocumentId, &headline.documentId},
      {tags::kNumber117, &headline.number117},
      {tags::kText121, &headline.text121},
      {tags::kText122, &headline.text122},
      {tags::kHeadline, &headline.headline},
      {tags::kText124, &headline.text124},
  }};
}

}  // namespace

DocumentHeadline* buildDocumentHeadline(DocumentId* documentId, std::int32_t number117, char* text121, char* text122,
                                        char* headline, char* text124) {
  return newRecord(DocumentHeadline{documentId, number117, text121, text122, headline, text124});
}

void releaseDocumentHeadline(DocumentHeadline* headline) {
  releaseTableRecord(headline, fieldsOfDocumentHeadline<DocumentHeadline>);
}

std::uint8_t* encodeDocumentHeadline(const DocumentHeadline* headline, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentHeadline, kDocumentHeadlineMaximum, headline, fieldsOfDocumentHeadline<const DocumentHeadline>,
                           position, spaceLeft);
}

const std::uint8_t* decodeDocumentHeadline(DocumentHeadline*& headline, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(headline, fieldsOfDocumentHeadline<DocumentHeadline>, position, end);
}

// Further texts of a document; decoded and released unused.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
namespace {

template <typename Record>  // DocumentExtras or const DocumentExtras
FieldsOf<Record, 5> fieldsOfDocumentExtras(Record& extras) {
  return {{
      {tags::kDocumentId, &extras.documentId},
      {tags::kNumber117, &extras.number117},
      {tags::kText128, &extras.text128},
      {tags::kText129, &extras.text129},
      {tags::kText130, &extras.text130},
  }};
}

}  // namespace

DocumentExtras* buildDocumentExtras(DocumentId* documentId, std::int32_t number117, char* text128, char* text129,
                                    char* text130) {
  return newRecord(DocumentExtras{documentId, number117, text128, text129, text130});
}

void releaseDocumentExtras(DocumentExtras* extras) {
  releaseTableRecord(extras, fieldsOfDocumentExtras<DocumentExtras>);
}

std::uint8_t* encodeDocumentExtras(const DocumentExtras* extras, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentExtras, kDocumentExtrasMaximum, extras, fieldsOfDocumentExtras<const DocumentExtras>,
                           position, spaceLeft);
}

const std::uint8_t* decodeDocumentExtras(DocumentExtras*& extras, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(extras, fieldsOfDocumentExtras<DocumentExtras>, position, end);
}

// The WAIS part of a search response: document headers, document texts, the
// other result kinds and diagnostics, each kind kept in its own list in the
// order received.
namespace {

template <typename Record, typename Release>
void releaseList(Record** list, Release release) {
  forEachInList(list, release);
  releaseMemory(list);
}

void releaseParts(SearchResponseInfo& info) {
  releaseMemory(info.text);
  releaseList(info.headers, releaseDocumentHeader);
  releaseList(info.shortHeaders, releaseShortDocumentHeader);
  releaseList(info.longHeaders, releaseLongDocumentHeader);
  releaseList(info.texts, releaseDocumentText);
  releaseList(info.headlines, releaseDocumentHeadline);
  releaseList(info.extras, releaseDocumentExtras);
  releaseList(info.diagnostics, releaseDiagnosticRecord);
  info = SearchResponseInfo{};
}

template <typename Record, typename Encode>
std::uint8_t* encodeList(Record* const* list, Encode encode, std::uint8_t* position, SpaceLeft& spaceLeft) {
  forEachInList(list, [&](const Record* record) { position = encode(record, position, spaceLeft); });
  return position;
}

std::uint8_t* encodeParts(const SearchResponseInfo& info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeStringField(info.text, tags::kResponseText, position, spaceLeft);
  position = encodeList(info.headers, encodeDocumentHeader, position, spaceLeft);
  position = encodeList(info.shortHeaders, encodeShortDocumentHeader, position, spaceLeft);
  position = encodeList(info.longHeaders, encodeLongDocumentHeader, position, spaceLeft);
  position = encodeList(info.texts, encodeDocumentText, position, spaceLeft);
  position = encodeList(info.headlines, encodeDocumentHeadline, position, spaceLeft);
  position = encodeList(info.extras, encodeDocumentExtras, position, spaceLeft);
  return encodeList(info.diagnostics, encodeDiagnosticRecord, position, spaceLeft);
}

// The records of one response while it is decoded. They are gathered in
// vectors and made into the null-terminated lists once at the end, because a
// list grown one slot per record costs a realloc for each of them (a full
// response holds dozens of headers).
struct GatheredParts {
  char* text = nullptr;
  std::vector<DocumentHeader*> headers;
  std::vector<ShortDocumentHeader*> shortHeaders;
  std::vector<LongDocumentHeader*> longHeaders;
  std::vector<DocumentText*> texts;
  std::vector<DocumentHeadline*> headlines;
  std::vector<DocumentExtras*> extras;
  std::vector<DiagnosticRecord*> diagnostics;
};

// A null-terminated list of the records in one block; null when there are none.
template <typename Record>
Record** toList(const std::vector<Record*>& records) {
  if (records.empty())
    return nullptr;
  auto** list = static_cast<Record**>(checkedAlloc((records.size() + 1) * sizeof(Record*)));
  std::copy(records.begin(), records.end(), list);
  list[records.size()] = nullptr;
  return list;
}

SearchResponseInfo toInfo(const GatheredParts& parts) {
  return SearchResponseInfo{parts.text,
                            toList(parts.headers),
                            toList(parts.shortHeaders),
                            toList(parts.longHeaders),
                            toList(parts.texts),
                            toList(parts.headlines),
                            toList(parts.extras),
                            toList(parts.diagnostics)};
}

// Decodes one record and appends it; the records are untouched on failure.
template <typename Record, typename Decode>
const std::uint8_t* decodeInto(std::vector<Record*>& records, Decode decode, const std::uint8_t* position,
                               const std::uint8_t* end) {
  Record* record = nullptr;
  position = decode(record, position, end);
  if (position != nullptr)
    records.push_back(record);
  return position;
}

const std::uint8_t* decodeText(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  char* value = nullptr;
  position = decodeStringField(value, position, end);
  if (position != nullptr) {
    releaseMemory(text);  // a repeated text replaces the earlier one
    text = value;
  }
  return position;
}

const std::uint8_t* decodePart(GatheredParts& info, const std::uint8_t* position, const std::uint8_t* end) {
  switch (peekTag(position, end)) {
    case tags::kDiagnostic:
      return decodeInto(info.diagnostics, decodeDiagnosticRecord, position, end);
    case tags::kResponseText:
      return decodeText(info.text, position, end);
    case tags::kDocumentHeader:
      return decodeInto(info.headers, decodeDocumentHeader, position, end);
    case tags::kShortDocumentHeader:
      return decodeInto(info.shortHeaders, decodeShortDocumentHeader, position, end);
    case tags::kLongDocumentHeader:
      return decodeInto(info.longHeaders, decodeLongDocumentHeader, position, end);
    case tags::kDocumentTextRecord:
      return decodeInto(info.texts, decodeDocumentText, position, end);
    case tags::kDocumentHeadline:
      return decodeInto(info.headlines, decodeDocumentHeadline, position, end);
    case tags::kDocumentExtras:
      return decodeInto(info.extras, decodeDocumentExtras, position, end);
    default:
      return nullptr;
  }
}

}  // namespace

SearchResponseInfo* buildSearchResponseInfo(char* text, DocumentHeader** headers, ShortDocumentHeader** shortHeaders,
                                            LongDocumentHeader** longHeaders, DocumentText** texts,
                                            DocumentHeadline** headlines, DocumentExtras** extras,
                                            DiagnosticRecord** diagnostics) {
  return newRecord(SearchResponseInfo{text, headers, shortHeaders, longHeaders, texts, headlines, extras, diagnostics});
}

void releaseSearchResponseInfo(SearchResponseInfo* info) {
  if (info == nullptr)
    return;
  releaseParts(*info);
  releaseMemory(info);
}

std::uint8_t* encodeSearchResponseInfo(const SearchResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (info == nullptr)
    return position;
  std::uint8_t* start = position;
  int reserve = 0;
  position = reserveCompoundField(tags::kWaisInformation, kSearchResponseInfoMaximum, start, spaceLeft, reserve);
  position = encodeParts(*info, position, spaceLeft);
  if (position == nullptr)
    return nullptr;
  return closeCompoundField(tags::kWaisInformation, static_cast<std::int32_t>(position - start), reserve, start,
                            spaceLeft);
}

const std::uint8_t* decodeSearchResponseInfo(SearchResponseInfo*& info, const std::uint8_t* position,
                                             const std::uint8_t* end) {
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  position = decodeFieldHeader(tag, length, position, end);
  if (position == nullptr)
    return nullptr;
  const std::uint8_t* infoEnd = position + length;
  GatheredParts parts;
  while (position != nullptr && position < infoEnd)
    position = decodePart(parts, position, infoEnd);
  // Made into a SearchResponseInfo in both cases, so a failure releases
  // what was decoded the same way as a release of the finished record.
  SearchResponseInfo value = toInfo(parts);
  if (position == nullptr) {
    releaseParts(value);
    return nullptr;
  }
  info = newRecord(value);
  return position;
}

}  // namespace ferret
