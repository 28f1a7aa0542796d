// Reads back the references that termsFromDocumentReferences wrote:
//
//   query     = reference { reference o }
//   reference = un-term [ wt-term a ] [ c-term a c-term a ]     c = wb, wl, wp
//
// Anything else (other codes or kinds, missing operators, a range end with
// another code than its start, a numeric position outside 32 bits) is not a
// query of this client, and the whole list is refused.

#include <climits>
#include <cstring>

#include "app/base/checked_memory.h"
#include "protocol/query_terms.h"

namespace ferret {
namespace {

bool isAttribute(const QueryTerm* term, const char* element) {
  return term != nullptr && term->kind == kAttributeTerm && std::strcmp(term->codes[0], element) == 0;
}

bool isOperator(const QueryTerm* term, const char* operatorText) {
  return term != nullptr && term->kind == kOperatorTerm && std::strcmp(term->operatorText, operatorText) == 0;
}

/// The chunk type whose range positions carry this code; -1 for none.
std::int32_t chunkTypeOfCode(const QueryTerm* term) {
  if (isAttribute(term, kByteRangeCode))
    return kByteRange;
  if (isAttribute(term, kLineRangeCode))
    return kLineRange;
  if (isAttribute(term, kMarkerRangeCode))
    return kMarkerRange;
  return kAbsentNumber;
}

bool readPosition(const AnyBuffer* value, std::int32_t& position) {
  const long number = anyToNumber(value);
  if (number < INT32_MIN || number > INT32_MAX)
    return false;
  position = static_cast<std::int32_t>(number);
  return true;
}

/// A cursor over a null-terminated term list.
class TermReader {
 public:
  explicit TermReader(QueryTerm* const* terms) : terms_(terms) {}

  const QueryTerm* peek() const { return terms_[index_]; }
  /// The next term, or null at the end (which is never passed).
  const QueryTerm* take() {
    const QueryTerm* term = peek();
    if (term != nullptr)
      ++index_;
    return term;
  }
  bool takeOperator(const char* operatorText) { return isOperator(take(), operatorText); }
  bool atEnd() const { return peek() == nullptr; }

 private:
  QueryTerm* const* terms_;
  std::size_t index_ = 0;
};

bool readRange(TermReader& reader, DocumentReference* reference) {
  const QueryTerm* start = reader.take();
  if (!reader.takeOperator(kAndOperator))
    return false;
  const QueryTerm* end = reader.take();
  if (!isAttribute(end, start->codes[0]) || !reader.takeOperator(kAndOperator))
    return false;
  reference->chunkType = chunkTypeOfCode(start);
  if (reference->chunkType == kMarkerRange) {
    reference->startMarker = copyAny(start->value);
    reference->endMarker = copyAny(end->value);
    return true;
  }
  return readPosition(start->value, reference->startPosition) && readPosition(end->value, reference->endPosition);
}

/// One reference, or null (nothing left allocated) when the terms do not fit.
DocumentReference* readReference(TermReader& reader) {
  const QueryTerm* id = reader.take();
  if (!isAttribute(id, kDocumentIdCode))
    return nullptr;
  DocumentReference* reference = buildDocumentReference(copyAny(id->value), nullptr, kWholeDocument, 0, 0);
  bool fits = true;
  if (isAttribute(reader.peek(), kDocumentTypeCode)) {
    reference->type = anyToString(reader.take()->value);
    fits = reader.takeOperator(kAndOperator);
  }
  if (fits && chunkTypeOfCode(reader.peek()) != kAbsentNumber)
    fits = readRange(reader, reference);
  if (!fits) {
    releaseDocumentReference(reference);
    return nullptr;
  }
  return reference;
}

}  // namespace

DocumentReference** documentReferencesFromTerms(QueryTerm* const* terms) {
  if (terms == nullptr)
    return nullptr;
  TermReader reader(terms);
  DocumentReference** references = nullptr;
  bool fits = !reader.atEnd();
  // Every reference after the first is followed by the operator o.
  for (bool first = true; fits && !reader.atEnd(); first = false) {
    DocumentReference* reference = readReference(reader);
    fits = reference != nullptr && (first || reader.takeOperator(kOrOperator));
    if (reference != nullptr)
      references = appendToList(references, reference);
  }
  if (!fits) {
    releaseDocumentReferences(references);
    return nullptr;
  }
  return references;
}

}  // namespace ferret
