#pragma once
// The query of a retrieval: terms in Reverse Polish order, packed into one
// AnyBuffer that a search request of query type "1" carries with tag 21.
//
//   kind 1 attribute term: string field 44, the six 2-character codes joined
//          by single spaces (17 characters), then any field 45, the value
//          2C 11 "un re ig ig ig ig" 2D 03 01 02 03
//   kind 2 result-set term: any field 31     1F 03 46 4F 4F
//   kind 3 operator: string field 46         2E 01 61
// The query is the concatenation of its terms' fields, nothing else.
//
// The terms of one DocumentReference r:
//   un re ig ig ig ig = id
//   [wt re ig ig ig ig = type, a]                      when r has a type
//   [c ro ig ig ig ig = start, a, c rl ig ig ig ig = end, a]
//                                    chunk types 1-3, c = wb, wl or wp;
//                                    starts and ends of 1 and 2 as "%ld" text
// and after the second and every later reference the operator o.
//
// Decoding: an attribute text is split at every single blank and must give
// exactly six codes of at most 2 characters; the value field's tag is not
// checked. documentReferencesFromTerms accepts only the shapes above (it
// compares kinds, first codes and operators) and refuses the whole list
// otherwise, as it does a numeric position outside 32 bits.

#include <cstdint>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"
#include "protocol/wais_info_records.h"

namespace ferret {

enum QueryTermKind : std::int32_t {
  kAttributeTerm = 1,
  kResultSetTerm = 2,
  kOperatorTerm = 3,
};

inline constexpr int kAttributeCodeCount = 6;
inline constexpr int kAttributeTextCapacity = 18;  // six codes, five blanks, terminator
inline constexpr int kAttributeCodeLength = 2;

// Attribute codes: the element compared (first code), the relation (second),
// and four "ig" that fill the rest.
inline constexpr const char* kDocumentIdCode = "un";
inline constexpr const char* kDocumentTypeCode = "wt";
inline constexpr const char* kByteRangeCode = "wb";
inline constexpr const char* kLineRangeCode = "wl";
inline constexpr const char* kMarkerRangeCode = "wp";
inline constexpr const char* kEqualRelation = "re";
inline constexpr const char* kRangeStartRelation = "ro";
inline constexpr const char* kRangeEndRelation = "rl";
inline constexpr const char* kIgnoredCode = "ig";

// Operators: both operands must hold ("a"), either may hold ("o").
inline constexpr const char* kAndOperator = "a";
inline constexpr const char* kOrOperator = "o";

/// One term of a query.
struct QueryTerm {
  std::int32_t kind;
  char codes[kAttributeCodeCount][3];  // kind 1
  AnyBuffer* value;                     // kind 1, own copy
  AnyBuffer* resultSetId;               // kind 2, own copy
  char operatorText[2];                 // kind 3
};

/// codes: six texts, each copied for at most 2 characters; value copied.
QueryTerm* buildAttributeTerm(const char* const codes[kAttributeCodeCount], const AnyBuffer* value);
QueryTerm* buildResultSetTerm(const AnyBuffer* resultSetId);
QueryTerm* buildOperatorTerm(const char* operatorText);
/// An unknown kind shows "Implementation error: Unknown term type".
void releaseQueryTerm(QueryTerm* term);
int queryTermSize(const QueryTerm* term);
std::uint8_t* encodeQueryTerm(const QueryTerm* term, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeQueryTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end);

/// A new AnyBuffer holding the encoded terms; null for a null list. Its size
/// is what was written, which is less than the sizes computed when a code is
/// shorter than two characters.
AnyBuffer* encodeQuery(QueryTerm* const* terms);
/// A new null-terminated term list, or null when a term fails to decode.
QueryTerm** decodeQuery(const AnyBuffer* query);
/// Frees every term and the list; null is ignored.
void releaseQueryTerms(QueryTerm** terms);

/// The terms that name the references; null for a null list.
QueryTerm** termsFromDocumentReferences(DocumentReference* const* references);
/// The references named by terms of the shapes above; null when the terms
/// do not have those shapes.
DocumentReference** documentReferencesFromTerms(QueryTerm* const* terms);
/// termsFromDocumentReferences, then encodeQuery; the caller releases the result with releaseAny.
AnyBuffer* buildRetrievalQuery(DocumentReference* const* references);
/// decodeQuery, then documentReferencesFromTerms; null on failure.
DocumentReference** documentReferencesFromQuery(const AnyBuffer* query);
/// Frees every reference and the list; null is ignored.
void releaseDocumentReferences(DocumentReference** references);

}  // namespace ferret
