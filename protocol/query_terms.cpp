/*
 * Turns document references into a retrieval query and back. On the way out,
 * termsFromDocumentReferences lays the references out as a postfix list of terms, in which an
 * operator follows its two operands, and encodeQuery writes that list into one buffer. On the way
 * in, decodeQuery rebuilds the list and documentReferencesFromTerms walks it with a TermReader,
 * refusing what does not fit the pattern. The list is only an intermediate form: each stage copies
 * what it keeps, so the terms can be released as soon as the next stage is done.
 */
#include "protocol/query_terms.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "base/checked_memory.h"
#include "base/error_box.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

constexpr const char* kUnknownTermTypeMessage = "Implementation error: Unknown term type";
// The size of every attribute text is taken to be that of six 2-character codes.
constexpr const char* kAttributeTextPattern = "11 22 33 44 55 66";

QueryTerm* newTerm(std::int32_t kind) {
  auto* term = static_cast<QueryTerm*>(checkedAlloc(sizeof(QueryTerm)));
  // The zeroed pointers let one release function serve the three kinds.
  std::memset(term, 0, sizeof(QueryTerm));
  term->kind = kind;
  return term;
}

void copyCode(char (&code)[kAttributeCodeLength + 1], const char* text) {
  code[0] = '\0';
  appendBounded(code, text, kAttributeCodeLength, sizeof code);
}

void joinCodes(const QueryTerm* term, char (&text)[kAttributeTextCapacity]) {
  // appendBounded needs a terminated string to add to, so the text starts out empty.
  text[0] = '\0';
  appendBounded(text, term->codes[0], kAttributeCodeLength, sizeof text);
  for (int i = 1; i < kAttributeCodeCount; ++i) {
    appendBounded(text, " ", 1, sizeof text);
    appendBounded(text, term->codes[i], kAttributeCodeLength, sizeof text);
  }
}

// Splits at every single blank, the inverse of joinCodes: exactly six pieces
// of at most two characters each, or false.
bool splitCodes(std::string_view text, char (&codes)[kAttributeCodeCount][kAttributeCodeLength + 1]) {
  for (int i = 0; i < kAttributeCodeCount; ++i) {
    const std::size_t blank = text.find(' ');
    const bool last = i == kAttributeCodeCount - 1;
    // The sixth piece must be the one without a blank behind it; with fewer or more pieces this
    // test fails. Two blanks in a row are accepted and give an empty code between them.
    if (last != (blank == std::string_view::npos))
      return false;
    const std::string_view code = text.substr(0, blank);
    // A piece of three characters would not fit its array together with the terminator.
    if (code.size() > static_cast<std::size_t>(kAttributeCodeLength))
      return false;
    code.copy(codes[i], code.size());
    codes[i][code.size()] = '\0';
    if (!last)
      text.remove_prefix(blank + 1);
  }
  return true;
}

const std::uint8_t* decodeAttributeTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end) {
  char* text = nullptr;
  AnyBuffer* value = nullptr;
  position = decodeStringField(text, position, end);
  position = decodeAnyField(value, position, end);
  char codes[kAttributeCodeCount][kAttributeCodeLength + 1];
  // If the codes cannot be split, the term is refused although both of its fields were read.
  if (position != nullptr && splitCodes(text, codes)) {
    const char* const codeTexts[kAttributeCodeCount] = {codes[0], codes[1], codes[2],
                                                         codes[3], codes[4], codes[5]};
    term = buildAttributeTerm(codeTexts, value);
  } else {
    position = nullptr;
  }
  // buildAttributeTerm copied the value, so releasing it here does not touch the term.
  releaseMemory(text);
  releaseAny(value);
  return position;
}

const std::uint8_t* decodeResultSetTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end) {
  AnyBuffer* resultSetId = nullptr;
  position = decodeAnyField(resultSetId, position, end);
  // On failure term keeps the null that decodeQueryTerm gave it.
  if (position != nullptr)
    term = buildResultSetTerm(resultSetId);
  releaseAny(resultSetId);
  return position;
}

const std::uint8_t* decodeOperatorTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end) {
  char* text = nullptr;
  position = decodeStringField(text, position, end);
  if (position != nullptr)
    term = buildOperatorTerm(text);
  releaseMemory(text);
  return position;
}

}  // namespace

QueryTerm* buildAttributeTerm(const char* const codes[kAttributeCodeCount], const AnyBuffer* value) {
  QueryTerm* term = newTerm(kAttributeTerm);
  for (int i = 0; i < kAttributeCodeCount; ++i)
    copyCode(term->codes[i], codes[i]);
  term->value = copyAny(value);
  return term;
}

QueryTerm* buildResultSetTerm(const AnyBuffer* resultSetId) {
  QueryTerm* term = newTerm(kResultSetTerm);
  term->resultSetId = copyAny(resultSetId);
  return term;
}

QueryTerm* buildOperatorTerm(const char* operatorText) {
  QueryTerm* term = newTerm(kOperatorTerm);
  // The operator is a single character plus terminator, which is what isOperator later compares.
  term->operatorText[0] = operatorText != nullptr ? operatorText[0] : '\0';
  term->operatorText[1] = '\0';
  return term;
}

void releaseQueryTerm(QueryTerm* term) {
  if (term == nullptr)
    return;
  if (term->kind != kAttributeTerm && term->kind != kResultSetTerm && term->kind != kOperatorTerm)
    showErrorBox(kUnknownTermTypeMessage);
  // The builders leave the pointers of other kinds null, so releasing both
  // frees exactly what the term owns, whatever its kind says.
  releaseAny(term->value);
  releaseAny(term->resultSetId);
  releaseMemory(term);
}

int queryTermSize(const QueryTerm* term) {
  if (term == nullptr)
    return 0;
  switch (term->kind) {
    case kAttributeTerm:
      // This must agree with what encodeQueryTerm writes for the same kind, because encodeQuery
      // allocates exactly the sum of these sizes.
      return stringFieldSize(tags::kAttributeList, kAttributeTextPattern) + anyFieldSize(tags::kTermValue, term->value);
    case kResultSetTerm:
      return anyFieldSize(tags::kResultSetTerm, term->resultSetId);
    case kOperatorTerm:
      return stringFieldSize(tags::kOperator, term->operatorText);
    default:
      showErrorBox(kUnknownTermTypeMessage);
      return 0;
  }
}

std::uint8_t* encodeQueryTerm(const QueryTerm* term, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (term == nullptr)
    return position;
  switch (term->kind) {
    case kAttributeTerm: {
      char text[kAttributeTextCapacity];
      joinCodes(term, text);
      position = encodeStringField(text, tags::kAttributeList, position, spaceLeft);
      return encodeAnyField(term->value, tags::kTermValue, position, spaceLeft);
    }
    case kResultSetTerm:
      return encodeAnyField(term->resultSetId, tags::kResultSetTerm, position, spaceLeft);
    case kOperatorTerm:
      return encodeStringField(term->operatorText, tags::kOperator, position, spaceLeft);
    default:
      showErrorBox(kUnknownTermTypeMessage);
      return position;
  }
}

const std::uint8_t* decodeQueryTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end) {
  // Cleared first, so the caller finds null and has nothing to free when decoding fails.
  term = nullptr;
  const std::int32_t tag = peekTag(position, end);
  if (tag == static_cast<std::int32_t>(tags::kResultSetTerm))
    return decodeResultSetTerm(term, position, end);
  if (tag == static_cast<std::int32_t>(tags::kAttributeList))
    return decodeAttributeTerm(term, position, end);
  if (tag == static_cast<std::int32_t>(tags::kOperator))
    return decodeOperatorTerm(term, position, end);
  // A tag that starts none of the three kinds makes decodeQuery refuse the whole query.
  return nullptr;
}

AnyBuffer* encodeQuery(QueryTerm* const* terms) {
  if (terms == nullptr)
    return nullptr;
  int total = 0;
  // The first pass only adds up sizes, so that the second can write into one block that never has
  // to grow.
  forEachInList(terms, [&](const QueryTerm* term) { total += queryTermSize(term); });
  auto* buffer = static_cast<std::uint8_t*>(checkedAlloc(static_cast<std::size_t>(total)));
  SpaceLeft spaceLeft = total;
  std::uint8_t* position = buffer;
  // The position is tested after the last term only, so a null from one term has to be carried
  // through the terms that follow.
  forEachInList(terms, [&](const QueryTerm* term) { position = encodeQueryTerm(term, position, spaceLeft); });
  // Terms whose codes are not two characters long do not fill the size
  // computed for them: a longer text overflows, and the query is refused
  // rather than sent cut; a shorter one leaves bytes that are not sent.
  if (position == nullptr) {
    releaseMemory(buffer);
    return nullptr;
  }
  // The size is what was really written, which can be less than total. The buffer goes to buildAny
  // and is therefore not released here.
  return buildAny(static_cast<std::uint32_t>(position - buffer), buffer);
}

QueryTerm** decodeQuery(const AnyBuffer* query) {
  // Null is returned for a missing query, for one of zero bytes and for a malformed one, so
  // callers cannot tell these apart.
  if (query == nullptr || query->bytes == nullptr)
    return nullptr;
  const std::uint8_t* position = query->bytes;
  const std::uint8_t* const end = query->bytes + query->size;
  QueryTerm** terms = nullptr;
  while (position < end) {
    QueryTerm* term = nullptr;
    position = decodeQueryTerm(term, position, end);
    if (position == nullptr) {
      // This frees the terms decoded before the bad one. The list is still null if the first term
      // fails, so the release has to cope with null.
      releaseQueryTerms(terms);
      return nullptr;
    }
    // Appending may give back a different list pointer, so the result must replace the old one.
    terms = appendToList(terms, term);
  }
  return terms;
}

void releaseQueryTerms(QueryTerm** terms) {
  // The entries are released first, because the array is needed to find them.
  forEachInList(terms, releaseQueryTerm);
  releaseMemory(terms);
}

namespace {

/// The code that names the range positions of a chunk type; null for none.
const char* rangeCode(std::int32_t chunkType) {
  // Whole documents fall under the default, and the null tells appendReference to add no range.
  // chunkTypeOfCode is the reverse mapping, so a new range type has to be added to both.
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
  // Only the first two codes carry meaning here; the other four are filled with kIgnoredCode to
  // make up the six that splitCodes demands.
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

QueryTerm** appendRange(QueryTerm** terms, const DocumentReference* reference, const char* code) {
  // Marker ranges use the buffers of the reference itself, while numeric ranges get new texts from
  // positionText. This flag also decides at the end whether the two are to be released.
  const bool markers = reference->chunkType == kMarkerRange;
  AnyBuffer* start = markers ? reference->startMarker : positionText(reference->startPosition);
  AnyBuffer* end = markers ? reference->endMarker : positionText(reference->endPosition);
  // A byte range from 100 to 200 adds four terms: the start with "100", an and, the end with
  // "200", an and. The first and joins the start to what precedes it, the second joins the end.
  terms = appendAttribute(terms, code, kRangeStartRelation, start);
  terms = appendOperator(terms, kAndOperator);
  terms = appendAttribute(terms, code, kRangeEndRelation, end);
  terms = appendOperator(terms, kAndOperator);
  // The terms hold copies, so the temporary texts can go. Markers still belong to the reference
  // and must not be freed here.
  if (!markers) {
    releaseAny(start);
    releaseAny(end);
  }
  return terms;
}

QueryTerm** appendReference(QueryTerm** terms, const DocumentReference* reference) {
  // The id term comes first and has no operator, since there is nothing before it to combine with.
  // With a type and a range the reference takes seven terms: id, type, and, start, and, end, and.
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
  // The list starts with just its terminator, so an empty list of references gives an empty list
  // of terms, not null.
  auto** terms = static_cast<QueryTerm**>(checkedAlloc(sizeof(QueryTerm*)));  // NOLINT(bugprone-sizeof-expression): a list of pointers
  terms[0] = nullptr;
  for (std::size_t i = 0; references[i] != nullptr; ++i) {
    terms = appendReference(terms, references[i]);
    // The or follows the second of its two operands. Three whole documents become id id or id or.
    if (i > 0)
      terms = appendOperator(terms, kOrOperator);
  }
  return terms;
}

AnyBuffer* buildRetrievalQuery(DocumentReference* const* references) {
  QueryTerm** terms = termsFromDocumentReferences(references);
  AnyBuffer* query = encodeQuery(terms);
  // The query holds its own bytes, so the terms are released whether or not encoding succeeded.
  releaseQueryTerms(terms);
  return query;
}

DocumentReference** documentReferencesFromQuery(const AnyBuffer* query) {
  QueryTerm** terms = decodeQuery(query);
  DocumentReference** references = documentReferencesFromTerms(terms);
  // The references were built from copies of the ids, types and markers, so they stay valid after
  // the terms are gone.
  releaseQueryTerms(terms);
  return references;
}

void releaseDocumentReferences(DocumentReference** references) {
  // The entries go before the array that leads to them.
  forEachInList(references, releaseDocumentReference);
  releaseMemory(references);
}

// Reads back the references that termsFromDocumentReferences wrote:
//
//   query     = reference { reference o }
//   reference = un-term [ wt-term a ] [ c-term a c-term a ]     c = wb, wl, wp
//
// Anything else (other codes or kinds, missing operators, a range end with
// another code than its start, a numeric position outside 32 bits) is not a
// query of this client, and the whole list is refused.
namespace {

bool isAttribute(const QueryTerm* term, const char* element) {
  // A null term counts as no match, so callers can pass the result of peek or take at the end of
  // the list. The kind is tested before the codes, which are filled only for attribute terms.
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
  // The absent value means that the next term starts no range, which readReference treats as
  // normal, not as an error.
  return kAbsentNumber;
}

bool readPosition(const AnyBuffer* value, std::int32_t& position) {
  const long number = anyToNumber(value);
  // Where long has 64 bits, 5000000000 is refused here; a plain cast would typically turn it into
  // 705032704. The position is left unchanged on refusal.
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
    // The index stops at the terminator, so repeated calls at the end keep returning null and
    // never read beyond the list.
    if (term != nullptr)
      ++index_;
    return term;
  }
  // The term is consumed even when it is not the wanted operator. That does no harm because a
  // mismatch ends the reading of the whole list.
  bool takeOperator(const char* operatorText) { return isOperator(take(), operatorText); }
  bool atEnd() const { return peek() == nullptr; }

 private:
  // The list is borrowed, so it must outlive the reader.
  QueryTerm* const* terms_;
  std::size_t index_ = 0;
};

bool readRange(TermReader& reader, DocumentReference* reference) {
  // The caller has already seen a range code at this place, so start is not null and can be used
  // below without a test.
  const QueryTerm* start = reader.take();
  if (!reader.takeOperator(kAndOperator))
    return false;
  const QueryTerm* end = reader.take();
  // The end must carry the same code as the start, so a line end cannot close a byte range.
  // Comparing with the start also refuses a list that stops here, since isAttribute is false for
  // null.
  if (!isAttribute(end, start->codes[0]) || !reader.takeOperator(kAndOperator))
    return false;
  reference->chunkType = chunkTypeOfCode(start);
  if (reference->chunkType == kMarkerRange) {
    // The markers are copied because the terms are released after the references have been read.
    reference->startMarker = copyAny(start->value);
    reference->endMarker = copyAny(end->value);
    return true;
  }
  // The first position may already be stored when the second is refused; readReference then
  // releases the whole reference.
  return readPosition(start->value, reference->startPosition) && readPosition(end->value, reference->endPosition);
}

/// One reference, or null (nothing left allocated) when the terms do not fit.
DocumentReference* readReference(TermReader& reader) {
  const QueryTerm* id = reader.take();
  if (!isAttribute(id, kDocumentIdCode))
    return nullptr;
  // The reference starts as a whole document without a type, and the optional terms below change
  // that. The copied id is handed over to it and goes with it on release.
  DocumentReference* reference = buildDocumentReference(copyAny(id->value), nullptr, kWholeDocument, 0, 0);
  bool fits = true;
  if (isAttribute(reader.peek(), kDocumentTypeCode)) {
    // peek has just matched, so take cannot return null here.
    reference->type = anyToString(reader.take()->value);
    fits = reader.takeOperator(kAndOperator);
  }
  // The range is skipped once the type part has failed. At the end of the list, or at the id of
  // the next reference, the code is absent and the reference stays a whole document.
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
  // An empty list is refused, although termsFromDocumentReferences can produce one.
  bool fits = !reader.atEnd();
  // Every reference after the first is followed by the operator o.
  for (bool first = true; fits && !reader.atEnd(); first = false) {
    DocumentReference* reference = readReference(reader);
    // The first reference has no operator behind it, and the short circuit leaves the next term
    // unread. For id id or, the first pass takes one id, and the second takes the other id and the
    // or.
    fits = reference != nullptr && (first || reader.takeOperator(kOrOperator));
    // The reference is added even when its operator is missing, so that the release below frees it
    // with the rest.
    if (reference != nullptr)
      references = appendToList(references, reference);
  }
  if (!fits) {
    // One misfit discards the references already read, so a caller never gets part of a list.
    releaseDocumentReferences(references);
    return nullptr;
  }
  return references;
}

}  // namespace ferret
