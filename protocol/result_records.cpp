/*
 * Builds, releases, encodes and decodes the result records of a search response and the
 * SearchResponseInfo that holds them. For the single records, release, encode and decode hand a
 * table of field addresses to the shared table-record functions, so a record's layout is stated
 * once and serves all three directions. SearchResponseInfo is handled by hand because its parts
 * are lists of nested records: encoding writes list after list into one compound field, while
 * decoding looks at the next tag to pick the list. Encoders and decoders pass a position along and
 * return null on failure. Records own their parts, so releasing the response also releases the
 * records in its lists.
 */
#include "protocol/result_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/table_record.h"
#include "protocol/wais_tags.h"

namespace ferret {

// The six result records are each one compound field of plain fields, so
// one template serves them all: each kind names its tag, its declared
// maximum and its field table (see field_table.h), and the table is made of
// the groups of fields that the kinds share, in wire order.
namespace {

// The groups, for any record (or const record) with members of these names.
template <typename R>
FieldsOf<R, 2> idFields(R& r) {
  // Table entries hold the addresses of the record's members, not their values, so the same table
  // can be read from when encoding and written through when decoding.
  return {{{tags::kDocumentId, &r.documentId}, {tags::kNumber117, &r.number117}}};
}

// The number in the return type must match the entries in the braces: one entry too many does not
// compile, but one too few leaves an empty entry at the end of the group without an error.
template <typename R>
FieldsOf<R, 4> scoreFields(R& r) {
  return {{{tags::kScore, &r.score},
           {tags::kNumber119, &r.number119},
           {tags::kDocumentLength, &r.documentLength},
           {tags::kNumber131, &r.number131}}};
}

// The type list is a list of strings and not a single value, so it goes through typeListSlot where
// the other groups give a plain member address. It is a group of its own because
// ShortDocumentHeader has the score fields but no types.
template <typename R>
FieldsOf<R, 1> typeField(R& r) {
  return {{{tags::kTypeList, typeListSlot(r.types)}}};
}

template <typename R>
FieldsOf<R, 4> headlineFields(R& r) {
  return {{{tags::kText121, &r.text121},
           {tags::kText122, &r.text122},
           {tags::kHeadline, &r.headline},
           {tags::kText124, &r.text124}}};
}

// These three come last in LongDocumentHeader and directly after the id fields in DocumentExtras,
// which is why they are kept apart from the headline group.
template <typename R>
FieldsOf<R, 3> extraFields(R& r) {
  return {{{tags::kText128, &r.text128}, {tags::kText129, &r.text129}, {tags::kText130, &r.text130}}};
}

template <typename R>
FieldsOf<R, 1> documentTextField(R& r) {
  return {{{tags::kDocumentText, &r.documentText}}};
}

// The groups one after the other, as one table.
template <typename Field, std::size_t... N>
std::array<Field, (N + ...)> joinFields(const std::array<Field, N>&... groups) {
  // The table's size is the sum of the group sizes: for DocumentHeader 2 + 4 + 1 + 4 = 11 entries,
  // one for each of its members.
  std::array<Field, (N + ...)> table{};
  // std::copy returns the place after the last entry it wrote, and the comma fold runs from left
  // to right, so each group starts where the previous one ended. For DocumentHeader the id fields
  // take entries 0-1, the score fields 2-5, the type list 6 and the headline fields 7-10. The
  // order of the arguments is therefore the order of the table.
  auto next = table.begin();
  ((next = std::copy(groups.begin(), groups.end(), next)), ...);
  return table;
}

// Tag, declared maximum and field table of each kind.
template <typename Record>
struct Kind;

// The general Kind is only declared, so using a record type without a specialization is a compile
// error. The auto& parameter lets one function serve both a const record, for encoding, and a
// mutable one, for release and decoding.
template <>
struct Kind<DocumentHeader> {
  static constexpr std::uint32_t kTag = tags::kDocumentHeader, kMaximum = kDocumentHeaderMaximum;
  static auto fields(auto& r) { return joinFields(idFields(r), scoreFields(r), typeField(r), headlineFields(r)); }
};
template <>
struct Kind<ShortDocumentHeader> {
  static constexpr std::uint32_t kTag = tags::kShortDocumentHeader, kMaximum = kShortDocumentHeaderMaximum;
  static auto fields(auto& r) { return joinFields(idFields(r), scoreFields(r)); }
};
// The DocumentHeader groups with the extra fields appended, 14 entries in all. A field added to a
// shared group reaches every kind that joins that group, and each of those records must then have
// a member of that name.
template <>
struct Kind<LongDocumentHeader> {
  static constexpr std::uint32_t kTag = tags::kLongDocumentHeader, kMaximum = kLongDocumentHeaderMaximum;
  static auto fields(auto& r) {
    return joinFields(idFields(r), scoreFields(r), typeField(r), headlineFields(r), extraFields(r));
  }
};
template <>
struct Kind<DocumentText> {
  static constexpr std::uint32_t kTag = tags::kDocumentTextRecord, kMaximum = kDocumentTextMaximum;
  static auto fields(auto& r) { return joinFields(idFields(r), documentTextField(r)); }
};
template <>
struct Kind<DocumentHeadline> {
  static constexpr std::uint32_t kTag = tags::kDocumentHeadline, kMaximum = kDocumentHeadlineMaximum;
  static auto fields(auto& r) { return joinFields(idFields(r), headlineFields(r)); }
};
template <>
struct Kind<DocumentExtras> {
  static constexpr std::uint32_t kTag = tags::kDocumentExtras, kMaximum = kDocumentExtrasMaximum;
  static auto fields(auto& r) { return joinFields(idFields(r), extraFields(r)); }
};

// Kind is specialized for the plain record types only, so const is removed to find the
// specialization, while the record itself is passed on with its constness. The table points into
// the record and must not be used after the record is gone.
template <typename Record>
auto fieldsOf(Record& record) {
  return Kind<std::remove_const_t<Record>>::fields(record);
}

}  // namespace

template <ResultRecord Record>
void ResultRecordCodec<Record>::release(Record* record) {
  // The function fieldsOf<Record> is passed, not a finished table, so the callee can make the
  // table for the record it works on.
  releaseTableRecord(record, fieldsOf<Record>);
}

template <ResultRecord Record>
std::uint8_t* ResultRecordCodec<Record>::encode(const Record* record, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // Encoding only reads, so the table is made for a const Record; release and decode use the
  // mutable form.
  return encodeTableRecord(Kind<Record>::kTag, Kind<Record>::kMaximum, record, fieldsOf<const Record>, position,
                           spaceLeft);
}

template <ResultRecord Record>
const std::uint8_t* ResultRecordCodec<Record>::decode(Record*& record, const std::uint8_t* position,
                                                      const std::uint8_t* end) {
  return decodeTableRecord(record, fieldsOf<Record>, position, end);
}

// The codec's members are defined in this source file and only declared in the header, so other
// sources can link to them only through these explicit instantiations. A kind added to the
// ResultRecord concept needs a line here as well as a Kind specialization.
template struct ResultRecordCodec<DocumentHeader>;
template struct ResultRecordCodec<ShortDocumentHeader>;
template struct ResultRecordCodec<LongDocumentHeader>;
template struct ResultRecordCodec<DocumentText>;
template struct ResultRecordCodec<DocumentHeadline>;
template struct ResultRecordCodec<DocumentExtras>;

// The initializer is positional and must follow the member order of the struct. Several neighbours
// share a type, such as the five numbers and the four texts, so swapping two of them would compile
// and silently exchange their values. The pointers are stored as given, which means the new record
// takes them over and the caller must not release them separately.
DocumentHeader* buildDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                    std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                    char** types, char* text121, char* text122, char* headline, char* text124) {
  return newRecord(DocumentHeader{documentId, number117, score, number119, documentLength, number131, types, text121,
                                  text122, headline, text124});
}

ShortDocumentHeader* buildShortDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                              std::int32_t number119, std::int32_t documentLength,
                                              std::int32_t number131) {
  return newRecord(ShortDocumentHeader{documentId, number117, score, number119, documentLength, number131});
}

LongDocumentHeader* buildLongDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                            std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                            char** types, char* text121, char* text122, char* headline, char* text124,
                                            char* text128, char* text129, char* text130) {
  return newRecord(LongDocumentHeader{documentId, number117, score, number119, documentLength, number131, types,
                                      text121, text122, headline, text124, text128, text129, text130});
}

DocumentText* buildDocumentText(DocumentId* documentId, std::int32_t number117, AnyBuffer* documentText) {
  return newRecord(DocumentText{documentId, number117, documentText});
}

DocumentHeadline* buildDocumentHeadline(DocumentId* documentId, std::int32_t number117, char* text121, char* text122,
                                        char* headline, char* text124) {
  return newRecord(DocumentHeadline{documentId, number117, text121, text122, headline, text124});
}

DocumentExtras* buildDocumentExtras(DocumentId* documentId, std::int32_t number117, char* text128, char* text129,
                                    char* text130) {
  return newRecord(DocumentExtras{documentId, number117, text128, text129, text130});
}

// The WAIS part of a search response: document headers, document texts, the
// other result kinds and diagnostics, each kind kept in its own list in the
// order received.
namespace {

// The records go first and the list block last, because the walk reads the record pointers out of
// that block.
template <typename Record, typename Release>
void releaseList(Record** list, Release release) {
  forEachInList(list, release);
  releaseMemory(list);
}

void releaseParts(SearchResponseInfo& info) {
  releaseMemory(info.text);
  releaseList(info.headers, releaseResultRecord<DocumentHeader>);
  releaseList(info.shortHeaders, releaseResultRecord<ShortDocumentHeader>);
  releaseList(info.longHeaders, releaseResultRecord<LongDocumentHeader>);
  releaseList(info.texts, releaseResultRecord<DocumentText>);
  releaseList(info.headlines, releaseResultRecord<DocumentHeadline>);
  releaseList(info.extras, releaseResultRecord<DocumentExtras>);
  releaseList(info.diagnostics, releaseDiagnosticRecord);
  // Clears the released pointers so that the struct no longer refers to freed memory. The struct
  // itself is not freed here, which lets the function serve both a heap record and the local value
  // of a failed decode.
  info = SearchResponseInfo{};
}

template <typename Record, typename Encode>
std::uint8_t* encodeList(Record* const* list, Encode encode, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // The lambda captures position by reference, so each record is written where the previous one
  // ended. The walk does not stop at a failure: a null position is handed on to the encoders of
  // the remaining records.
  forEachInList(list, [&](const Record* record) { position = encode(record, position, spaceLeft); });
  return position;
}

// Null is not tested between the lists; encodeSearchResponseInfo looks at the final position once.
// The order here fixes the order on the wire, and records keep their order within a list, but how
// different kinds were interleaved in a decoded response is not kept.
std::uint8_t* encodeParts(const SearchResponseInfo& info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeStringField(info.text, tags::kResponseText, position, spaceLeft);
  position = encodeList(info.headers, encodeResultRecord<DocumentHeader>, position, spaceLeft);
  position = encodeList(info.shortHeaders, encodeResultRecord<ShortDocumentHeader>, position, spaceLeft);
  position = encodeList(info.longHeaders, encodeResultRecord<LongDocumentHeader>, position, spaceLeft);
  position = encodeList(info.texts, encodeResultRecord<DocumentText>, position, spaceLeft);
  position = encodeList(info.headlines, encodeResultRecord<DocumentHeadline>, position, spaceLeft);
  position = encodeList(info.extras, encodeResultRecord<DocumentExtras>, position, spaceLeft);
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
  // No block is made for an empty vector, which keeps the rule that an empty list is null.
  if (records.empty())
    return nullptr;
  // One slot more than there are records, for the terminator: three records need four pointers.
  auto** list = static_cast<Record**>(checkedAlloc((records.size() + 1) * sizeof(Record*)));
  std::copy(records.begin(), records.end(), list);
  list[records.size()] = nullptr;
  return list;
}

// Hands the text and the records over to the result; the pointers left behind in parts must not be
// released as well. The initializer is positional and follows the member order of
// SearchResponseInfo.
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
  // The record is appended only after a successful decode, so the vectors never contain a null
  // from a failed one, which would end the finished list too early.
  if (position != nullptr)
    records.push_back(record);
  return position;
}

const std::uint8_t* decodeText(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  // Decoded into a local first, so a failure leaves the earlier text in place, to be released with
  // the other gathered parts.
  char* value = nullptr;
  position = decodeStringField(value, position, end);
  if (position != nullptr) {
    releaseMemory(text);  // a repeated text replaces the earlier one
    text = value;
  }
  return position;
}

const std::uint8_t* decodePart(GatheredParts& info, const std::uint8_t* position, const std::uint8_t* end) {
  // The tag is only peeked at, and position still stands at the start of the field, because the
  // chosen decoder reads the header itself.
  switch (peekTag(position, end)) {
    case tags::kDiagnostic:
      return decodeInto(info.diagnostics, decodeDiagnosticRecord, position, end);
    case tags::kResponseText:
      return decodeText(info.text, position, end);
    case tags::kDocumentHeader:
      return decodeInto(info.headers, decodeResultRecord<DocumentHeader>, position, end);
    case tags::kShortDocumentHeader:
      return decodeInto(info.shortHeaders, decodeResultRecord<ShortDocumentHeader>, position, end);
    case tags::kLongDocumentHeader:
      return decodeInto(info.longHeaders, decodeResultRecord<LongDocumentHeader>, position, end);
    case tags::kDocumentTextRecord:
      return decodeInto(info.texts, decodeResultRecord<DocumentText>, position, end);
    case tags::kDocumentHeadline:
      return decodeInto(info.headlines, decodeResultRecord<DocumentHeadline>, position, end);
    case tags::kDocumentExtras:
      return decodeInto(info.extras, decodeResultRecord<DocumentExtras>, position, end);
    default:
      // An unknown tag is not skipped: it counts as a failure and makes the whole response fail to
      // decode.
      return nullptr;
  }
}

}  // namespace

SearchResponseInfo* buildSearchResponseInfo(char* text, DocumentHeader** headers, ShortDocumentHeader** shortHeaders,
                                            LongDocumentHeader** longHeaders, DocumentText** texts,
                                            DocumentHeadline** headlines, DocumentExtras** extras,
                                            DiagnosticRecord** diagnostics) {
  // Takes over the text, the lists and the records in them without copying;
  // releaseSearchResponseInfo later frees them all.
  return newRecord(SearchResponseInfo{text, headers, shortHeaders, longHeaders, texts, headlines, extras, diagnostics});
}

void releaseSearchResponseInfo(SearchResponseInfo* info) {
  if (info == nullptr)
    return;
  releaseParts(*info);
  releaseMemory(info);
}

std::uint8_t* encodeSearchResponseInfo(const SearchResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // A missing info writes nothing and is no failure: the position comes back unchanged, whereas
  // null means that encoding failed.
  if (info == nullptr)
    return position;
  // The start is kept because the field's header is completed last, when the length of the
  // contents is known.
  std::uint8_t* start = position;
  int reserve = 0;
  position = reserveCompoundField(tags::kWaisInformation, kSearchResponseInfoMaximum, start, spaceLeft, reserve);
  position = encodeParts(*info, position, spaceLeft);
  // Must come before the subtraction below, which has no meaning for a null position.
  if (position == nullptr)
    return nullptr;
  // The size passed on is measured from start, so it covers the space reserved for the header as
  // well as the contents; reserve is passed along to tell the two apart.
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
  // The parts are bounded by the end of this field and not by the end of the buffer, so bytes that
  // follow the field are left to the caller. With a length of 0 the loop does not run, and the
  // result is a record whose members are all null.
  const std::uint8_t* infoEnd = position + length;
  GatheredParts parts;
  while (position != nullptr && position < infoEnd)
    position = decodePart(parts, position, infoEnd);
  // Made into a SearchResponseInfo in both cases, so a failure releases
  // what was decoded the same way as a release of the finished record.
  SearchResponseInfo value = toInfo(parts);
  // Releases the parts decoded before the failing one, for example two headers that came before an
  // unknown tag. The caller's info is assigned only on success.
  if (position == nullptr) {
    releaseParts(value);
    return nullptr;
  }
  info = newRecord(value);
  return position;
}

}  // namespace ferret
