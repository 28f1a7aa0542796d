/*
 * Turns a null-ended list of document references into query terms and an encoded query, and reads
 * such a query back into references. The terms form one flat list in postfix order: operands come
 * first and the operator joining them follows. Each append helper returns the list to go on with,
 * so callers must replace their pointer with the result. The term list is only an intermediate
 * step and is released once the query or the references have been made from it.
 */
#include <string>

#include "app/base/checked_memory.h"
#include "protocol/query_terms.h"

namespace ferret {
namespace {

/// The code that names the range positions of a chunk type; null for none.
const char* rangeCode(std::int32_t chunkType) {
  switch (chunkType) {
    case kByteRange:
      return kByteRangeCode;
    case kLineRange:
      return kLineRangeCode;
    case kMarkerRange:
      return kMarkerRangeCode;
    default:
      return nullptr;
  }
}

QueryTerm** appendAttribute(QueryTerm** terms, const char* element, const char* relation, const AnyBuffer* value) {
  const char* const codes[kAttributeCodeCount] = {element,      relation,     kIgnoredCode,
                                                   kIgnoredCode, kIgnoredCode, kIgnoredCode};
  return appendToList(terms, buildAttributeTerm(codes, value));
}

QueryTerm** appendOperator(QueryTerm** terms, const char* operatorText) {
  return appendToList(terms, buildOperatorTerm(operatorText));
}

/// The decimal text ("%ld") of a range position, as the value of a term.
AnyBuffer* positionText(std::int32_t position) {
  return stringToAny(std::to_string(static_cast<long>(position)).c_str());
}

// Adds start AND end AND behind terms already in the list, because the first AND joins the start
// with what precedes it. A reference without a type thus becomes: id, start, AND, end, AND.
QueryTerm** appendRange(QueryTerm** terms, const DocumentReference* reference, const char* code) {
  const bool markers = reference->chunkType == kMarkerRange;
  AnyBuffer* start = markers ? reference->startMarker : positionText(reference->startPosition);
  AnyBuffer* end = markers ? reference->endMarker : positionText(reference->endPosition);
  terms = appendAttribute(terms, code, kRangeStartRelation, start);
  terms = appendOperator(terms, kAndOperator);
  terms = appendAttribute(terms, code, kRangeEndRelation, end);
  terms = appendOperator(terms, kAndOperator);
  // Markers belong to the reference, while position texts were made here, so only the latter are
  // released.
  if (!markers) {
    releaseAny(start);
    releaseAny(end);
  }
  return terms;
}

QueryTerm** appendReference(QueryTerm** terms, const DocumentReference* reference) {
  terms = appendAttribute(terms, kDocumentIdCode, kEqualRelation, reference->documentId);
  if (reference->type != nullptr) {
    AnyBuffer* typeValue = stringToAny(reference->type);
    terms = appendAttribute(terms, kDocumentTypeCode, kEqualRelation, typeValue);
    terms = appendOperator(terms, kAndOperator);
    releaseAny(typeValue);
  }
  if (const char* code = rangeCode(reference->chunkType))
    terms = appendRange(terms, reference, code);
  return terms;
}

}  // namespace

QueryTerm** termsFromDocumentReferences(DocumentReference* const* references) {
  if (references == nullptr)
    return nullptr;
  // An empty input gives a list holding just the null terminator, unlike a null input, which gives
  // null.
  auto** terms = static_cast<QueryTerm**>(checkedAlloc(sizeof(QueryTerm*)));
  terms[0] = nullptr;
  for (std::size_t i = 0; references[i] != nullptr; ++i) {
    terms = appendReference(terms, references[i]);
    // OR follows from the second reference on, when two operands exist: A, B, OR, C, OR for three
    // references.
    if (i > 0)
      terms = appendOperator(terms, kOrOperator);
  }
  return terms;
}

AnyBuffer* buildRetrievalQuery(DocumentReference* const* references) {
  QueryTerm** terms = termsFromDocumentReferences(references);
  AnyBuffer* query = encodeQuery(terms);
  releaseQueryTerms(terms);
  return query;
}

DocumentReference** documentReferencesFromQuery(const AnyBuffer* query) {
  QueryTerm** terms = decodeQuery(query);
  DocumentReference** references = documentReferencesFromTerms(terms);
  releaseQueryTerms(terms);
  return references;
}

void releaseDocumentReferences(DocumentReference** references) {
  forEachInList(references, releaseDocumentReference);
  releaseMemory(references);
}

}  // namespace ferret
