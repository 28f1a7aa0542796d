/*
 * Builds sample result records and compares two records field by field, for tests that need to see
 * whether a record came through a conversion intact. Most record kinds come as a full variant,
 * whose contents depend on a seed, and an empty one with null pointers and -1 for its numbers. The
 * comparisons share small templates for the field groups that several kinds have in common, and
 * the response comparison applies them to each of its lists. Mismatches are reported through
 * GoogleTest, so the comparisons return nothing.
 */
#include "tests/protocol/result_record_fixtures.h"

#include <string>

namespace ferret::testing_bytes {

namespace {

// Seed 3 gives 0A 03 00 FF. The zero byte catches code that treats an id as a C string. The seed
// is cut to eight bits, so seeds 256 apart give the same id.
DocumentId* idOf(int seed) {
  return anyOf({0x0A, static_cast<std::uint8_t>(seed), 0x00, 0xFF});
}

// Puts the tag before the seed, so seed 5 and tag 121 give "t121-5". A text that lands in the
// wrong field or the wrong record therefore differs from the expected one.
std::string textFor(int seed, int tag) {
  return "t" + std::to_string(tag) + "-" + std::to_string(seed);
}

// Returns a fresh copy at each call, and nothing here keeps the pointer, so it belongs to the
// record it is passed to.
char* seededText(int seed, int tag) {
  return textCopy(textFor(seed, tag));
}

// The fields that several record kinds share, under the same names.
template <typename Record>
void expectSameIdentity(const Record* actual, const Record* expected) {
  // The id is compared by content, since the two records hold separate buffers and their addresses
  // differ.
  expectSameAny(actual->documentId, expected->documentId);
  EXPECT_EQ(actual->number117, expected->number117);
}

// Works for any type that has these four members under the same names; renaming one in a single
// header type stops that type's comparison from compiling.
template <typename Header>
void expectSameScores(const Header* actual, const Header* expected) {
  EXPECT_EQ(actual->score, expected->score);
  EXPECT_EQ(actual->number119, expected->number119);
  EXPECT_EQ(actual->documentLength, expected->documentLength);
  EXPECT_EQ(actual->number131, expected->number131);
}

template <typename Record>
void expectSameHeadlineTexts(const Record* actual, const Record* expected) {
  expectSameText(actual->text121, expected->text121);
  expectSameText(actual->text122, expected->text122);
  expectSameText(actual->headline, expected->headline);
  expectSameText(actual->text124, expected->text124);
}

template <typename Record>
void expectSameExtrasTexts(const Record* actual, const Record* expected) {
  expectSameText(actual->text128, expected->text128);
  expectSameText(actual->text129, expected->text129);
  expectSameText(actual->text130, expected->text130);
}

}  // namespace

// A null actual record ends just this function, before its fields are read. The expected record is
// not checked and must not be null.
void expectSame(const DocumentHeader* actual, const DocumentHeader* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameScores(actual, expected);
  expectSameTexts(actual->types, expected->types);
  expectSameHeadlineTexts(actual, expected);
}

// This kind is compared by identity and scores alone, without types or texts.
void expectSame(const ShortDocumentHeader* actual, const ShortDocumentHeader* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameScores(actual, expected);
}

// Covers the same field groups as the plain document header plus the three extra texts.
void expectSame(const LongDocumentHeader* actual, const LongDocumentHeader* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameScores(actual, expected);
  expectSameTexts(actual->types, expected->types);
  expectSameHeadlineTexts(actual, expected);
  expectSameExtrasTexts(actual, expected);
}

// The text is compared as a byte buffer, because it may hold zero bytes, as the full sample does.
void expectSame(const DocumentText* actual, const DocumentText* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameAny(actual->documentText, expected->documentText);
}

void expectSame(const DocumentHeadline* actual, const DocumentHeadline* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameHeadlineTexts(actual, expected);
}

void expectSame(const DocumentExtras* actual, const DocumentExtras* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameIdentity(actual, expected);
  expectSameExtrasTexts(actual, expected);
}

void expectSame(const DiagnosticRecord* actual, const DiagnosticRecord* expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(actual->flag, expected->flag);
  // Compares the characters of the code, not its address.
  EXPECT_STREQ(actual->code, expected->code);
  expectSameText(actual->text, expected->text);
}

namespace {

// Serves each record kind: the element type selects the matching expectSame overload.
template <typename Record>
void expectSameList(Record* const* actual, Record* const* expected, const char* kind) {
  // Adds the list's name to failure messages, which would otherwise not tell which of the seven
  // lists differs.
  SCOPED_TRACE(kind);
  // Stops on different lengths, so the loop below cannot run past the end of the actual list.
  ASSERT_EQ(listLength(actual), listLength(expected));
  // Equal lengths do not separate a null list from an empty one, so an expected null is checked
  // explicitly.
  if (expected == nullptr) {
    EXPECT_EQ(actual, nullptr);
    return;
  }
  for (std::size_t i = 0; expected[i] != nullptr; ++i)
    expectSame(actual[i], expected[i]);
}

}  // namespace

// A fatal failure within one list returns from that list's comparison only, so the remaining lists
// are still compared and reported.
void expectSame(const SearchResponseInfo* actual, const SearchResponseInfo* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameText(actual->text, expected->text);
  expectSameList(actual->headers, expected->headers, "headers");
  expectSameList(actual->shortHeaders, expected->shortHeaders, "short headers");
  expectSameList(actual->longHeaders, expected->longHeaders, "long headers");
  expectSameList(actual->texts, expected->texts, "texts");
  expectSameList(actual->headlines, expected->headlines, "headlines");
  expectSameList(actual->extras, expected->extras, "extras");
  expectSameList(actual->diagnostics, expected->diagnostics, "diagnostics");
}

// With seed 1 the numbers are 117, 999, 119, 5121 and 131, all different, so swapped fields show
// up. The type list ends with an empty string, which must still count as an entry.
DocumentHeader* fullDocumentHeader(int seed) {
  return buildDocumentHeader(idOf(seed), 117, 1000 - seed, 119, 5120 + seed, 131, textList({"TEXT", "PS", ""}),
                             seededText(seed, 121), seededText(seed, 122), seededText(seed, 123),
                             seededText(seed, 124));
}

DocumentHeader* emptyDocumentHeader() {
  return buildDocumentHeader(nullptr, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Uses edge values: zero, a number above 16 bits (65538 for seed 2), the largest signed 32-bit
// number, and -2, a negative number other than the -1 of the empty variant.
ShortDocumentHeader* fullShortDocumentHeader(int seed) {
  return buildShortDocumentHeader(idOf(seed), 0, 65536 + seed, 0x7FFFFFFF, 0, -2);
}

ShortDocumentHeader* emptyShortDocumentHeader() {
  return buildShortDocumentHeader(nullptr, -1, -1, -1, -1, -1);
}

// The five numbers are the same for each seed; the id and the seven texts tell two of these
// records apart.
LongDocumentHeader* fullLongDocumentHeader(int seed) {
  return buildLongDocumentHeader(idOf(seed), 1, 2, 3, 4, 5, textList({"GIF"}), seededText(seed, 121),
                                 seededText(seed, 122), seededText(seed, 123), seededText(seed, 124),
                                 seededText(seed, 128), seededText(seed, 129), seededText(seed, 130));
}

LongDocumentHeader* emptyLongDocumentHeader() {
  return buildLongDocumentHeader(nullptr, -1, -1, -1, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
}

DocumentText* fullDocumentText(int seed) {
  // The length 19 is given explicitly because the string would otherwise end before the zero byte:
  // 8 characters, 2 for the line break, 8 more and the zero. The seeded text follows it, so a copy
  // that stops at the zero loses "t127-4" for seed 4.
  return buildDocumentText(idOf(seed), seed,
                           anyOf(textBytes(std::string("line one\r\nline two\0", 19) + textFor(seed, 127))));
}

DocumentText* emptyDocumentText() {
  return buildDocumentText(nullptr, -1, nullptr);
}

DocumentHeadline* fullDocumentHeadline(int seed) {
  // The second text is empty but not null, so a conversion that turns one into the other can be
  // noticed.
  return buildDocumentHeadline(idOf(seed), 7, seededText(seed, 121), textCopy(""), seededText(seed, 123),
                               seededText(seed, 124));
}

DocumentHeadline* emptyDocumentHeadline() {
  return buildDocumentHeadline(nullptr, -1, nullptr, nullptr, nullptr, nullptr);
}

DocumentExtras* fullDocumentExtras(int seed) {
  return buildDocumentExtras(idOf(seed), 8, seededText(seed, 128), seededText(seed, 129), seededText(seed, 130));
}

DocumentExtras* emptyDocumentExtras() {
  return buildDocumentExtras(nullptr, -1, nullptr, nullptr, nullptr);
}

SearchResponseInfo* fullSearchResponseInfo() {
  // Each of the six document lists holds a full record followed by an empty one, so an empty
  // record must not end a list early. Seeds 1 to 6 keep the lists distinct. The second diagnostic
  // has a negative flag and no text.
  return buildSearchResponseInfo(
      textCopy("response text"), listOf({fullDocumentHeader(1), emptyDocumentHeader()}),
      listOf({fullShortDocumentHeader(2), emptyShortDocumentHeader()}),
      listOf({fullLongDocumentHeader(3), emptyLongDocumentHeader()}),
      listOf({fullDocumentText(4), emptyDocumentText()}), listOf({fullDocumentHeadline(5), emptyDocumentHeadline()}),
      listOf({fullDocumentExtras(6), emptyDocumentExtras()}),
      listOf({buildDiagnosticRecord(1, "02", "busy"), buildDiagnosticRecord(-3, "2x", nullptr)}));
}

// The lists are null rather than empty, which makes the comparison insist on null lists in the
// actual response.
SearchResponseInfo* emptySearchResponseInfo() {
  return buildSearchResponseInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace ferret::testing_bytes
