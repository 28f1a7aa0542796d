/*
 * Holds the field tables of the records as constant data: for each record, the tags it may
 * contain, the name to print for each and the kind that selects how the value is shown. A record
 * spec pairs the record's name with its array, and findField searches that array for one tag. The
 * tables are built from the bottom up, with the fields that result records share first, then the
 * result records, then the search response information that nests them. Since the data is constant
 * and lives as long as the program, callers may keep the pointers they are given.
 */
#include "tools/ferret_dump/record_specs.h"

#include "protocol/wais_tags.h"

namespace ferret::dump {

using K = FieldKind;
namespace t = tags;

// A linear search is enough for tables of this size, the longest having fourteen rows. Tags have
// to be unique within one spec, since a second row with the same tag would never be reached.
const FieldSpec* findField(const RecordSpec& spec, std::uint32_t tag) {
  for (const FieldSpec& field : spec.fields)
    if (field.tag == tag)
      return &field;
  // Callers have to test for null before they use the name or the kind, since a message can carry
  // a tag that the record does not list.
  return nullptr;
}

namespace {

// Used by two specs at the end of the file, the initialization request and the response, which
// differ in name only.
const FieldSpec kInitializeFields[] = {
    {t::kIdAuthentication, "id/authentication", K::kText},
    {t::kImplementationId, "implementation id", K::kText},
    {t::kImplementationName, "implementation name", K::kText},
    {t::kImplementationVersion, "implementation version", K::kText},
    {t::kReferenceId, "reference id", K::kBytes},
};

// The kinds of the second and fourth rows differ from kText because those fields hold lists, which
// have to be taken apart before they are shown.
const FieldSpec kSearchRequestFields[] = {
    {t::kResultSetName, "result set name", K::kText},
    {t::kDatabaseNames, "database names", K::kDatabaseNames},
    {t::kQueryType, "query type", K::kText},
    {t::kElementSetNames, "element set names", K::kElementSetNames},
    {t::kReferenceId, "reference id", K::kBytes},
};

const FieldSpec kSearchResponseFields[] = {
    {t::kResultSetStatus, "result set status", K::kNumber},
    {t::kPresentStatus, "present status", K::kNumber},
    {t::kReferenceId, "reference id", K::kBytes},
};

// Only the first text tag has a constant; the others are counted up from it, so kInitFirstText + 3
// belongs to the row named "text 105". The offsets and the names must be kept in step by hand.
const FieldSpec kInitResponseInfoFields[] = {
    {t::kChunkType, "first number", K::kNumber},   {t::kInitSecondNumber, "second number", K::kNumber},
    {t::kInitFirstText, "text 102", K::kText},     {t::kInitFirstText + 1, "text 103", K::kText},
    {t::kInitFirstText + 2, "text 104", K::kText}, {t::kInitFirstText + 3, "text 105", K::kText},
};

// The document id and the chunk document id both map to kReference, so either tag leads to the
// same treatment. The kind belongs to the row and not to the tag: the shared constant just below
// gives kDocumentId the kind kBytes.
const FieldSpec kSearchInfoFields[] = {
    {t::kQuestionWords, "question words", K::kText},
    {t::kDocumentId, "DocumentReference", K::kReference},
    {t::kChunkDocumentId, "DocumentReference", K::kReference},
    {t::kSearchInfoUnused, "field 110 (skipped)", K::kSkipped},
    {t::kSearchInfoNumber, "number 111", K::kNumber},
    {t::kSearchInfoFirstText, "text 112", K::kText},
    {t::kSearchInfoSecondText, "text 113", K::kText},
    {t::kMaximumDocuments, "maximum documents", K::kNumber},
};

// Fields shared by the result records, in their encoding order.
constexpr FieldSpec kId{t::kDocumentId, "document id", K::kBytes};
constexpr FieldSpec kN117{t::kNumber117, "number 117", K::kNumber};
constexpr FieldSpec kScore{t::kScore, "score", K::kNumber};
constexpr FieldSpec kN119{t::kNumber119, "number 119", K::kNumber};
constexpr FieldSpec kLength{t::kDocumentLength, "document length", K::kNumber};
// Follows the document length in each table that has it, ahead of fields with lower numbers, since
// position in a table reflects the encoding order.
constexpr FieldSpec kN131{t::kNumber131, "number 131", K::kNumber};
constexpr FieldSpec kTypes{t::kTypeList, "types", K::kTypeList};
constexpr FieldSpec kT121{t::kText121, "text 121", K::kText};
constexpr FieldSpec kT122{t::kText122, "text 122", K::kText};
constexpr FieldSpec kHeadline{t::kHeadline, "headline", K::kText};
constexpr FieldSpec kT124{t::kText124, "text 124", K::kText};
constexpr FieldSpec kT128{t::kText128, "text 128", K::kText};
constexpr FieldSpec kT129{t::kText129, "text 129", K::kText};
constexpr FieldSpec kT130{t::kText130, "text 130", K::kText};

// Built from the shared constants so that a field keeps one name and one kind in all result
// records. The first six entries are exactly those of the short header.
const FieldSpec kDocumentHeaderFields[] = {kId, kN117, kScore, kN119, kLength, kN131,
                                           kTypes, kT121, kT122, kHeadline, kT124};
const FieldSpec kShortDocumentHeaderFields[] = {kId, kN117, kScore, kN119, kLength, kN131};
// Extends the plain header with texts 128, 129 and 130, giving 11 + 3 = 14 rows.
const FieldSpec kLongDocumentHeaderFields[] = {kId,  kN117, kScore, kN119,    kLength, kN131, kTypes,
                                               kT121, kT122, kHeadline, kT124, kT128,   kT129, kT130};
// The document text is the one field that no other result record has, so its row is written in
// place instead of being a shared constant.
const FieldSpec kDocumentTextFields[] = {kId, kN117, {t::kDocumentText, "document text", K::kBytes}};
const FieldSpec kDocumentHeadlineFields[] = {kId, kN117, kT121, kT122, kHeadline, kT124};
const FieldSpec kDocumentExtrasFields[] = {kId, kN117, kT128, kT129, kT130};

}  // namespace

// The specs have to be visible to other sources, unlike the arrays they view. They hold only a
// view of the array, which is why the arrays must be static data and not temporaries.
const RecordSpec kDocumentHeaderSpec{"DocumentHeader", kDocumentHeaderFields};
const RecordSpec kShortDocumentHeaderSpec{"ShortDocumentHeader", kShortDocumentHeaderFields};
const RecordSpec kLongDocumentHeaderSpec{"LongDocumentHeader", kLongDocumentHeaderFields};
const RecordSpec kDocumentTextSpec{"DocumentText", kDocumentTextFields};
const RecordSpec kDocumentHeadlineSpec{"DocumentHeadline", kDocumentHeadlineFields};
const RecordSpec kDocumentExtrasSpec{"DocumentExtras", kDocumentExtrasFields};

namespace {

// The fourth value of a kRecord row tells which spec applies to the fields inside the nested
// record. For the text and the diagnostic there is no such spec, and the value is left out.
const FieldSpec kSearchResponseInfoFields[] = {
    {t::kResponseText, "text 115", K::kText},
    {t::kDocumentHeader, "DocumentHeader", K::kRecord, &kDocumentHeaderSpec},
    {t::kShortDocumentHeader, "ShortDocumentHeader", K::kRecord, &kShortDocumentHeaderSpec},
    {t::kLongDocumentHeader, "LongDocumentHeader", K::kRecord, &kLongDocumentHeaderSpec},
    {t::kDocumentTextRecord, "DocumentText", K::kRecord, &kDocumentTextSpec},
    {t::kDocumentHeadline, "DocumentHeadline", K::kRecord, &kDocumentHeadlineSpec},
    {t::kDocumentExtras, "DocumentExtras", K::kRecord, &kDocumentExtrasSpec},
    {t::kDiagnostic, "diagnostic", K::kDiagnostic},
};

}  // namespace

const RecordSpec kInitResponseInfoSpec{"InitResponseInfo", kInitResponseInfoFields};
const RecordSpec kSearchInfoSpec{"SearchInfo", kSearchInfoFields};
const RecordSpec kSearchResponseInfoSpec{"SearchResponseInfo", kSearchResponseInfoFields};

// The tagged fields of the four units. The fields that carry no tag are not listed in these tables
// and so cannot be found through findField.
const RecordSpec kInitializeRequestSpec{"InitializeRequest", kInitializeFields};
const RecordSpec kInitializeResponseSpec{"InitializeResponse", kInitializeFields};
const RecordSpec kSearchRequestSpec{"SearchRequest", kSearchRequestFields};
const RecordSpec kSearchResponseSpec{"SearchResponse", kSearchResponseFields};

}  // namespace ferret::dump
