// The WAIS part of a search response: document headers, document texts, the
// other result kinds and diagnostics, each kind kept in its own list in the
// order received.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/base/checked_memory.h"
#include "protocol/record_allocation.h"
#include "protocol/result_records.h"
#include "protocol/wais_tags.h"

namespace ferret {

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
