#pragma once
// The WAIS result records carried in the trailer of a SearchResponse.
//
// SearchResponseInfo: compound field, tag 99, declared maximum 6000; nested
//   fields in any order when read, written as: text (115), all headers (150),
//   short headers (151), long headers (152), texts (153), headlines (154),
//   extras (155), diagnostics (28, the layout of diagnostic_record.h).
// Result records, each one compound field of plain nested fields:
//   DocumentHeader (150, max 500)    116 id, 117, 118 score, 119, 120 length,
//                                    131, 132 type list, 121, 122, 123 headline, 124
//   ShortDocumentHeader (151, 200)   116, 117, 118, 119, 120, 131
//   LongDocumentHeader (152, 800)    the DocumentHeader fields, then 128, 129, 130
//   DocumentText (153, 6000)         116, 117, 127 document text (any)
//   DocumentHeadline (154, 500)      116, 117, 121, 122, 123, 124
//   DocumentExtras (155, 500)        116, 117, 128, 129, 130
// Type list (tag 132): tag 81 04, var-int L = sum of stringFieldSize(133, t),
//   then one string field 133 per type. A non-null empty list is 81 04 00; a
//   null list writes nothing. Its inner fields must fill exactly L.
//
// The numbers 117, 119, 131 and the texts 115, 121, 122, 124, 128-130 carry
// no meaning the client uses; they are decoded and released unchanged.
// Numbers are -1 when absent, everything else null; every part is owned.
// Build operations take the values as they are, without copies.

#include <concepts>
#include <cstdint>

#include "protocol/basic_encoding.h"
#include "protocol/diagnostic_record.h"
#include "protocol/wais_info_records.h"

namespace ferret {

inline constexpr std::uint32_t kSearchResponseInfoMaximum = 6000;
inline constexpr std::uint32_t kDocumentHeaderMaximum = 500;
inline constexpr std::uint32_t kShortDocumentHeaderMaximum = 200;
inline constexpr std::uint32_t kLongDocumentHeaderMaximum = 800;
inline constexpr std::uint32_t kDocumentTextMaximum = 6000;
inline constexpr std::uint32_t kDocumentHeadlineMaximum = 500;
inline constexpr std::uint32_t kDocumentExtrasMaximum = 500;

/// One document found by a search.
struct DocumentHeader {
  DocumentId* documentId;
  std::int32_t number117;
  std::int32_t score;
  std::int32_t number119;
  std::int32_t documentLength;
  std::int32_t number131;
  char** types;  // null-terminated, may be null
  char* text121;
  char* text122;
  char* headline;
  char* text124;
};

struct ShortDocumentHeader {
  DocumentId* documentId;
  std::int32_t number117;
  std::int32_t score;
  std::int32_t number119;
  std::int32_t documentLength;
  std::int32_t number131;
};

struct LongDocumentHeader {
  DocumentId* documentId;
  std::int32_t number117;
  std::int32_t score;
  std::int32_t number119;
  std::int32_t documentLength;
  std::int32_t number131;
  char** types;
  char* text121;
  char* text122;
  char* headline;
  char* text124;
  char* text128;
  char* text129;
  char* text130;
};

/// The answer to a retrieval: (a range of) a document's bytes.
struct DocumentText {
  DocumentId* documentId;
  std::int32_t number117;
  AnyBuffer* documentText;
};

struct DocumentHeadline {
  DocumentId* documentId;
  std::int32_t number117;
  char* text121;
  char* text122;
  char* headline;
  char* text124;
};

struct DocumentExtras {
  DocumentId* documentId;
  std::int32_t number117;
  char* text128;
  char* text129;
  char* text130;
};

/// The WAIS part of a SearchResponse; every list null-terminated, null when empty.
struct SearchResponseInfo {
  char* text;
  DocumentHeader** headers;
  ShortDocumentHeader** shortHeaders;
  LongDocumentHeader** longHeaders;
  DocumentText** texts;
  DocumentHeadline** headlines;
  DocumentExtras** extras;
  DiagnosticRecord** diagnostics;
};

/// The six record kinds above that are each one compound field of plain fields.
template <typename Record>
concept ResultRecord =
    std::same_as<Record, DocumentHeader> || std::same_as<Record, ShortDocumentHeader> ||
    std::same_as<Record, LongDocumentHeader> || std::same_as<Record, DocumentText> ||
    std::same_as<Record, DocumentHeadline> || std::same_as<Record, DocumentExtras>;

/// Release, encode and decode of every result record kind: one template over
/// each kind's tag, declared maximum and field table (result_records.cpp).
template <ResultRecord Record>
struct ResultRecordCodec {
  static void release(Record* record);
  static std::uint8_t* encode(const Record* record, std::uint8_t* position, SpaceLeft& spaceLeft);
  static const std::uint8_t* decode(Record*& record, const std::uint8_t* position, const std::uint8_t* end);
};

/// Frees the record and all it owns; null is ignored.
template <ResultRecord Record>
void releaseResultRecord(Record* record) {
  ResultRecordCodec<Record>::release(record);
}

/// Writes the record as its compound field (nothing for null); null when it does not fit.
template <ResultRecord Record>
std::uint8_t* encodeResultRecord(const Record* record, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return ResultRecordCodec<Record>::encode(record, position, spaceLeft);
}

/// Reads one compound field into a new record; null (and record untouched) on failure.
template <ResultRecord Record>
const std::uint8_t* decodeResultRecord(Record*& record, const std::uint8_t* position, const std::uint8_t* end) {
  return ResultRecordCodec<Record>::decode(record, position, end);
}

DocumentHeader* buildDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                    std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                    char** types, char* text121, char* text122, char* headline, char* text124);

ShortDocumentHeader* buildShortDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                              std::int32_t number119, std::int32_t documentLength,
                                              std::int32_t number131);

LongDocumentHeader* buildLongDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                            std::int32_t number119, std::int32_t documentLength,
                                            std::int32_t number131, char** types, char* text121, char* text122,
                                            char* headline, char* text124, char* text128, char* text129,
                                            char* text130);

DocumentText* buildDocumentText(DocumentId* documentId, std::int32_t number117, AnyBuffer* documentText);

DocumentHeadline* buildDocumentHeadline(DocumentId* documentId, std::int32_t number117, char* text121,
                                        char* text122, char* headline, char* text124);

DocumentExtras* buildDocumentExtras(DocumentId* documentId, std::int32_t number117, char* text128, char* text129,
                                    char* text130);

SearchResponseInfo* buildSearchResponseInfo(char* text, DocumentHeader** headers,
                                            ShortDocumentHeader** shortHeaders, LongDocumentHeader** longHeaders,
                                            DocumentText** texts, DocumentHeadline** headlines,
                                            DocumentExtras** extras, DiagnosticRecord** diagnostics);
void releaseSearchResponseInfo(SearchResponseInfo* info);
std::uint8_t* encodeSearchResponseInfo(const SearchResponseInfo* info, std::uint8_t* position,
                                       SpaceLeft& spaceLeft);
const std::uint8_t* decodeSearchResponseInfo(SearchResponseInfo*& info, const std::uint8_t* position,
                                             const std::uint8_t* end);

}  // namespace ferret
