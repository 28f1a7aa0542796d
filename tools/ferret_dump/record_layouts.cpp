/*
 * Tells the dump which tagged fields each record may hold, under what name and in what manner to
 * show them. Each record has a constant array of fields, and a layout object joins that array to
 * the record's name. A walk over a record hands its layout and the tag it has met to findField,
 * then acts on the kind in the entry it gets back. The same tag can stand for different things in
 * different records, so a lookup goes through the table of the record at hand. Nothing here
 * changes at run time, and pointers into the tables stay valid while the program runs.
 */
#include "tools/ferret_dump/record_layouts.h"

#include "protocol/wais_tags.h"

namespace ferret::dump {

using K = FieldKind;
namespace t = tags;

// Scans from the front, so the first entry would win if a tag were listed twice in one table. The
// result points into the layout's own array and is not the caller's to free.
const FieldLayout* findField(const RecordLayout& layout, std::uint32_t tag) {
  for (const FieldLayout& field : layout.fields)
    if (field.tag == tag)
      return &field;
  // Null is an ordinary answer, not an error: it is how a walk learns that the tag lies outside
  // this record.
  return nullptr;
}

namespace {

// Serves both the initialization request and its response, so a row added here shows up in both.
const FieldLayout kInitializeFields[] = {
    {t::kIdAuthentication, "id/authentication", K::kText},
    {t::kImplementationId, "implementation id", K::kText},
    {t::kImplementationName, "implementation name", K::kText},
    {t::kImplementationVersion, "implementation version", K::kText},
    {t::kReferenceId, "reference id", K::kBytes},
};

// Database names and element set names pack several values into one field and therefore have kinds
// of their own instead of kText. The query type is also read by the unit walk, which picks the
// trailer of a search request by it.
const FieldLayout kSearchRequestFields[] = {
    {t::kResultSetName, "result set name", K::kText},
    {t::kDatabaseNames, "database names", K::kDatabaseNames},
    {t::kQueryType, "query type", K::kText},
    {t::kElementSetNames, "element set names", K::kElementSetNames},
    {t::kReferenceId, "reference id", K::kBytes},
};

const FieldLayout kSearchResponseFields[] = {
    {t::kResultSetStatus, "result set status", K::kNumber},
    {t::kPresentStatus, "present status", K::kNumber},
    {t::kReferenceId, "reference id", K::kBytes},
};

// The four text tags are consecutive and derived from kInitFirstText, while the numbers in their
// names are fixed text: kInitFirstText + 2 is shown as "text 104".
const FieldLayout kInitResponseInfoFields[] = {
    {t::kChunkType, "first number", K::kNumber},   {t::kInitSecondNumber, "second number", K::kNumber},
    {t::kInitFirstText, "text 102", K::kText},     {t::kInitFirstText + 1, "text 103", K::kText},
    {t::kInitFirstText + 2, "text 104", K::kText}, {t::kInitFirstText + 3, "text 105", K::kText},
};

// Two tags lead to the same name and kind, so a reference is recognised by either one. In this
// table kDocumentId opens a whole reference, whereas in the result records below it is a plain
// byte string.
const FieldLayout kSearchInfoFields[] = {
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
constexpr FieldLayout kId{t::kDocumentId, "document id", K::kBytes};
constexpr FieldLayout kN117{t::kNumber117, "number 117", K::kNumber};
constexpr FieldLayout kScore{t::kScore, "score", K::kNumber};
constexpr FieldLayout kN119{t::kNumber119, "number 119", K::kNumber};
constexpr FieldLayout kLength{t::kDocumentLength, "document length", K::kNumber};
// Stands before the type list and the texts in the tables below despite its higher number, because
// the rows follow the encoding and not the tag values.
constexpr FieldLayout kN131{t::kNumber131, "number 131", K::kNumber};
constexpr FieldLayout kTypes{t::kTypeList, "types", K::kTypeList};
constexpr FieldLayout kT121{t::kText121, "text 121", K::kText};
constexpr FieldLayout kT122{t::kText122, "text 122", K::kText};
constexpr FieldLayout kHeadline{t::kHeadline, "headline", K::kText};
constexpr FieldLayout kT124{t::kText124, "text 124", K::kText};
constexpr FieldLayout kT128{t::kText128, "text 128", K::kText};
constexpr FieldLayout kT129{t::kText129, "text 129", K::kText};
constexpr FieldLayout kT130{t::kText130, "text 130", K::kText};

// The entries are copied into each array, so a change to a shared constant above reaches all the
// tables that use it.
const FieldLayout kDocumentHeaderFields[] = {kId, kN117, kScore, kN119, kLength, kN131,
                                           kTypes, kT121, kT122, kHeadline, kT124};
const FieldLayout kShortDocumentHeaderFields[] = {kId, kN117, kScore, kN119, kLength, kN131};
// The eleven fields of DocumentHeader followed by texts 128 to 130, fourteen in all.
const FieldLayout kLongDocumentHeaderFields[] = {kId,  kN117, kScore, kN119,    kLength, kN131, kTypes,
                                               kT121, kT122, kHeadline, kT124, kT128,   kT129, kT130};
const FieldLayout kDocumentTextFields[] = {kId, kN117, {t::kDocumentText, "document text", K::kBytes}};
const FieldLayout kDocumentHeadlineFields[] = {kId, kN117, kT121, kT122, kHeadline, kT124};
// Holds the id, number 117 and just those three texts that the long header has beyond the plain
// one.
const FieldLayout kDocumentExtrasFields[] = {kId, kN117, kT128, kT129, kT130};

}  // namespace

// These objects sit outside the unnamed namespace because other sources refer to them through the
// extern declarations in the header. Each span takes its size from the array, so a new row needs
// no count to be updated.
const RecordLayout kDocumentHeaderLayout{"DocumentHeader", kDocumentHeaderFields};
const RecordLayout kShortDocumentHeaderLayout{"ShortDocumentHeader", kShortDocumentHeaderFields};
const RecordLayout kLongDocumentHeaderLayout{"LongDocumentHeader", kLongDocumentHeaderFields};
const RecordLayout kDocumentTextLayout{"DocumentText", kDocumentTextFields};
const RecordLayout kDocumentHeadlineLayout{"DocumentHeadline", kDocumentHeadlineFields};
const RecordLayout kDocumentExtrasLayout{"DocumentExtras", kDocumentExtrasFields};

namespace {

// A kRecord row must carry the layout of the nested record as its fourth value; the other rows
// leave that pointer null. None of the nested layouts has a kRecord row itself, so records nest
// one level deep here.
const FieldLayout kSearchResponseInfoFields[] = {
    {t::kResponseText, "text 115", K::kText},
    {t::kDocumentHeader, "DocumentHeader", K::kRecord, &kDocumentHeaderLayout},
    {t::kShortDocumentHeader, "ShortDocumentHeader", K::kRecord, &kShortDocumentHeaderLayout},
    {t::kLongDocumentHeader, "LongDocumentHeader", K::kRecord, &kLongDocumentHeaderLayout},
    {t::kDocumentTextRecord, "DocumentText", K::kRecord, &kDocumentTextLayout},
    {t::kDocumentHeadline, "DocumentHeadline", K::kRecord, &kDocumentHeadlineLayout},
    {t::kDocumentExtras, "DocumentExtras", K::kRecord, &kDocumentExtrasLayout},
    {t::kDiagnostic, "diagnostic", K::kDiagnostic},
};

}  // namespace

const RecordLayout kInitResponseInfoLayout{"InitResponseInfo", kInitResponseInfoFields};
const RecordLayout kSearchInfoLayout{"SearchInfo", kSearchInfoFields};
const RecordLayout kSearchResponseInfoLayout{"SearchResponseInfo", kSearchResponseInfoFields};

// The names of these four layouts also serve the unit walk, as the title of the unit's tree and as
// the context of its failures.
const RecordLayout kInitializeRequestLayout{"InitializeRequest", kInitializeFields};
const RecordLayout kInitializeResponseLayout{"InitializeResponse", kInitializeFields};
const RecordLayout kSearchRequestLayout{"SearchRequest", kSearchRequestFields};
const RecordLayout kSearchResponseLayout{"SearchResponse", kSearchResponseFields};

}  // namespace ferret::dump
