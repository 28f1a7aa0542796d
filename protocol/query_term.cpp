/*
 * Handles single query terms: an attribute term with six codes and a value, a result set term, or
 * an operator term. Builders make zeroed records with their own copies of the data, and
 * releaseQueryTerm frees them. Encoding is done in two steps, queryTermSize to reserve room and
 * encodeQueryTerm to write, and both switch on the kind in the same way. Decoding picks a reader
 * by the next tag, and that reader calls the matching builder.
 */
#include <cstring>
#include <string_view>

#include "app/base/checked_memory.h"
#include "app/base/error_box.h"
#include "protocol/query_terms.h"
#include "protocol/wais_tags.h"

namespace ferret {
namespace {

constexpr const char* kUnknownTermTypeMessage = "Implementation error: Unknown term type";
// The size of every attribute text is taken to be that of six 2-character codes.
constexpr const char* kAttributeTextPattern = "11 22 33 44 55 66";

QueryTerm* newTerm(std::int32_t kind) {
  auto* term = static_cast<QueryTerm*>(checkedAlloc(sizeof(QueryTerm)));
  // Zeroing makes the pointers that a kind does not use null, which releaseQueryTerm relies on.
  std::memset(term, 0, sizeof(QueryTerm));
  term->kind = kind;
  return term;
}

void copyCode(char (&code)[kAttributeCodeLength + 1], const char* text) {
  // The text is appended, so the buffer must hold an empty string first. Its size leaves one place
  // for the terminator after kAttributeCodeLength characters.
  code[0] = '\0';
  appendBounded(code, text, kAttributeCodeLength, sizeof code);
}

void joinCodes(const QueryTerm* term, char (&text)[kAttributeTextCapacity]) {
  // Six codes of two characters give 12 characters plus 5 blanks, 17 in all, the length of
  // kAttributeTextPattern. An empty code still gets its blank, so splitCodes finds it again at its
  // place.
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
    // A blank must follow each piece except the last. Five pieces fail at i = 4, where no blank is
    // left; seven fail at i = 5, where one still is.
    if (last != (blank == std::string_view::npos))
      return false;
    const std::string_view code = text.substr(0, blank);
    if (code.size() > static_cast<std::size_t>(kAttributeCodeLength))
      return false;
    // string_view::copy writes no terminator, so the next line adds it.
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
  // The text is split only after both fields were read, since it may still be null after a
  // failure. The codes array is uninitialised until splitCodes has returned true.
  if (position != nullptr && splitCodes(text, codes)) {
    const char* const codeTexts[kAttributeCodeCount] = {codes[0], codes[1], codes[2],
                                                         codes[3], codes[4], codes[5]};
    term = buildAttributeTerm(codeTexts, value);
  } else {
    position = nullptr;
  }
  // The term holds copies, so both temporaries are freed on success and on failure alike.
  releaseMemory(text);
  releaseAny(value);
  return position;
}

const std::uint8_t* decodeResultSetTerm(QueryTerm*& term, const std::uint8_t* position, const std::uint8_t* end) {
  AnyBuffer* resultSetId = nullptr;
  position = decodeAnyField(resultSetId, position, end);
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
  // Only the first character is kept, so "and" becomes "a"; null or empty text gives an empty
  // operator.
  term->operatorText[0] = operatorText != nullptr ? operatorText[0] : '\0';
  term->operatorText[1] = '\0';
  return term;
}

void releaseQueryTerm(QueryTerm* term) {
  if (term == nullptr)
    return;
  // An unknown kind is reported, but the term is still freed below.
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
      // The pattern stands in for the joined codes, so the size does not depend on how long they
      // really are.
      return stringFieldSize(tags::kAttributeList, kAttributeTextPattern) + anyFieldSize(tags::kTermValue, term->value);
    case kResultSetTerm:
      return anyFieldSize(tags::kResultSetTerm, term->resultSetId);
    case kOperatorTerm:
      return stringFieldSize(tags::kOperator, term->operatorText);
    default:
      showErrorBox(kUnknownTermTypeMessage);
      // Zero matches encodeQueryTerm, which writes nothing for an unknown kind.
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
  term = nullptr;
  // The tag is only looked at, not consumed, because the chosen reader starts at the same position
  // and reads the whole field.
  const std::int32_t tag = peekTag(position, end);
  if (tag == static_cast<std::int32_t>(tags::kResultSetTerm))
    return decodeResultSetTerm(term, position, end);
  if (tag == static_cast<std::int32_t>(tags::kAttributeList))
    return decodeAttributeTerm(term, position, end);
  if (tag == static_cast<std::int32_t>(tags::kOperator))
    return decodeOperatorTerm(term, position, end);
  return nullptr;
}

}  // namespace ferret
