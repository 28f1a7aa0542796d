/*
 * Checks that query terms and document references survive conversion to bytes and back, and that
 * damaged or unsupported input yields null. The single-term tests compare encoder and decoder with
 * hand-written wire bytes. The whole-query tests follow the chain from references to reverse
 * Polish terms to one byte buffer, then walk it backwards, either from the terms or from the
 * bytes. Text forms such as "wb ro=0" stand in for terms, both when a list is built and when it is
 * compared. Each test releases the terms, lists and buffers it obtains from the builders and
 * decoders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/query_terms.h"
#include "tests/protocol/wais_record_fixtures.h"

namespace ferret {
namespace {

using namespace testing_bytes;

const std::string kUnknownTerm = "Implementation error: Unknown term type";

/// The encoded term: 2C 11 <codes> 2D <size> <value>.
Bytes attributeWire(const std::string& codes, const Bytes& value) {
  // Both sizes are written as one byte, so codes and value must each stay below 256 bytes. Six
  // two-letter codes with five spaces give 17, the 11 in the hex cases.
  return concat({{0x2C, static_cast<std::uint8_t>(codes.size())}, textBytes(codes),
                 {0x2D, static_cast<std::uint8_t>(value.size())}, value});
}

// Fills the last four codes with "ig", so callers vary just the first two. The buffer is released
// before the term is returned, so the term's value has to outlive it.
QueryTerm* attributeTerm(const char* element, const char* relation, const Bytes& value) {
  const char* const codes[kAttributeCodeCount] = {element, relation, "ig", "ig", "ig", "ig"};
  AnyBuffer* any = anyOf(value);
  QueryTerm* term = buildAttributeTerm(codes, any);
  releaseAny(any);
  return term;
}

QueryTerm* resultSetTerm(const std::string& id) {
  AnyBuffer* any = anyOf(textBytes(id));
  QueryTerm* term = buildResultSetTerm(any);
  releaseAny(any);
  return term;
}

/// A readable form of a term: "un re=value" (the four "ig" checked apart), "a", "rs=FOO".
std::string describe(const QueryTerm* term) {
  // Builds the string from the byte range rather than from a C string, so a zero byte inside a
  // value does not cut it short.
  const auto valueText = [](const AnyBuffer* any) {
    const Bytes bytes = bytesOf(any);
    return std::string(bytes.begin(), bytes.end());
  };
  switch (term->kind) {
    case kAttributeTerm:
      // The last four codes are left out of the returned text, so a wrong one would go unnoticed
      // in a string comparison. The check is non-fatal: the test is marked as failed, but the
      // description is still returned.
      for (int i = 2; i < kAttributeCodeCount; ++i)
        EXPECT_STREQ(term->codes[i], "ig");
      return std::string(term->codes[0]) + " " + term->codes[1] + "=" + valueText(term->value);
    case kResultSetTerm:
      return "rs=" + valueText(term->resultSetId);
    case kOperatorTerm:
      return term->operatorText;
    default:
      return "?";
  }
}

std::vector<std::string> describeAll(QueryTerm* const* terms) {
  std::vector<std::string> texts;
  forEachInList(terms, [&](const QueryTerm* term) { texts.push_back(describe(term)); });
  return texts;
}

/// The inverse of describe: a new term list from "un=1", "wb ro=0", "a", "rs=FOO".
QueryTerm** termsFrom(const std::vector<std::string>& texts) {
  // The list starts as null and grows by appending, so an empty input returns null, not an empty
  // list. Callers that need an empty list must make one themselves.
  QueryTerm** terms = nullptr;
  for (const std::string& text : texts) {
    // Splits at the first equals sign, so a value may contain further ones. A text without any is
    // taken as an operator.
    const std::size_t equals = text.find('=');
    QueryTerm* term = nullptr;
    if (equals == std::string::npos) {
      term = buildOperatorTerm(text.c_str());
    } else {
      const std::string codes = text.substr(0, equals);
      const Bytes value = textBytes(text.substr(equals + 1));
      // The part before the equals sign picks the kind. "rs" is tested first because it also has
      // two characters. "un=1" gets the relation "re" by default, while "wb ro=0" is cut into "wb"
      // from offset 0 and "ro" from offset 3, skipping the space.
      if (codes == "rs")
        term = resultSetTerm(text.substr(equals + 1));
      else if (codes.size() == 2)
        term = attributeTerm(codes.c_str(), "re", value);
      else
        term = attributeTerm(codes.substr(0, 2).c_str(), codes.substr(3).c_str(), value);
    }
    terms = appendToList(terms, term);
  }
  return terms;
}

// Encodes into a fixed 256-byte buffer, enough for the small terms used here. A null end from the
// encoder becomes an empty result, which then differs from the expected bytes instead of causing a
// read through null.
Bytes encodeTerm(const QueryTerm* term) {
  std::uint8_t buffer[256];
  SpaceLeft spaceLeft = sizeof buffer;
  std::uint8_t* end = encodeQueryTerm(term, buffer, spaceLeft);
  return end == nullptr ? Bytes{} : Bytes(buffer, end);
}

const Bytes kId = {1, 2, 3};

// --- one term ------------------------------------------------------------------

struct TermCase {
  // Used as the test's name suffix once spaces are replaced, so it must be unique and otherwise
  // hold just letters and digits.
  const char* name;
  // A function rather than a finished term, so each test gets a fresh one that it can release
  // without affecting the others.
  std::function<QueryTerm*()> build;
  Bytes wire;
};

// Three of these are spelled out byte by byte, including one attribute term in full, so the layout
// is also pinned without the help of attributeWire. The empty value still writes its tag and a
// zero size.
const TermCase kTermCases[] = {
    {"operator a", [] { return buildOperatorTerm("a"); }, unhex("2E 01 61")},
    {"operator o", [] { return buildOperatorTerm("o"); }, unhex("2E 01 6F")},
    {"attribute id", [] { return attributeTerm("un", "re", kId); },
     unhex("2C 11 75 6E 20 72 65 20 69 67 20 69 67 20 69 67 20 69 67 2D 03 01 02 03")},
    {"attribute empty value", [] { return attributeTerm("wt", "re", {}); },
     attributeWire("wt re ig ig ig ig", {})},
    {"result set FOO", [] { return resultSetTerm("FOO"); }, unhex("1F 03 46 4F 4F")},
};

class QueryTermWire : public ::testing::TestWithParam<TermCase> {};

// The computed size equals the encoded length here because each code in these cases has its full
// two characters.
TEST_P(QueryTermWire, EncodesToItsSize) {
  QueryTerm* term = GetParam().build();
  EXPECT_EQ(hex(encodeTerm(term)), hex(GetParam().wire));
  EXPECT_EQ(queryTermSize(term), static_cast<int>(GetParam().wire.size()));
  releaseQueryTerm(term);
}

// Compares twice: the description checks the decoded fields, and encoding again checks that no
// byte was lost or altered. Returning the input's end shows that the whole term was consumed.
TEST_P(QueryTermWire, DecodesBack) {
  const ExactInput input(GetParam().wire);
  QueryTerm* term = nullptr;
  EXPECT_EQ(decodeQueryTerm(term, input.begin(), input.end()), input.end());
  ASSERT_NE(term, nullptr);
  QueryTerm* expected = GetParam().build();
  EXPECT_EQ(describe(term), describe(expected));
  EXPECT_EQ(hex(encodeTerm(term)), hex(GetParam().wire));
  releaseQueryTerm(expected);
  releaseQueryTerm(term);
}

// Tries each proper prefix, including the empty one: for 2E 01 61 that means lengths 0, 1 and 2.
// The output pointer must stay null on failure, so there is nothing to release.
TEST_P(QueryTermWire, CutAtEveryLengthFails) {
  const Bytes& wire = GetParam().wire;
  for (std::size_t length = 0; length < wire.size(); ++length) {
    const ExactInput input(wire, length);
    QueryTerm* term = nullptr;
    EXPECT_EQ(decodeQueryTerm(term, input.begin(), input.end()), nullptr) << length;
    EXPECT_EQ(term, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryTermWire, ::testing::ValuesIn(kTermCases),
                         [](const ::testing::TestParamInfo<TermCase>& test) {
                           // GoogleTest accepts only letters, digits and underscores in such
                           // names, so "attribute id" becomes "attribute_id".
                           std::string name = test.param.name;
                           for (char& c : name)
                             if (c == ' ')
                               c = '_';
                           return name;
                         });

struct AttributeTextCase {
  const char* text;
  bool valid;
};

// Codes may have one or two characters, and exactly one space must separate them. Five or seven
// codes, a three-letter code, a leading or trailing space and an empty text are each rejected.
TEST(QueryTerm, AttributeTextMustSplitIntoSixShortCodes) {
  const AttributeTextCase cases[] = {
      {"un re ig ig ig ig", true},  {"u r i i i i", true},     {"un re ig ig ig", false},
      {"un re ig ig ig ig ig", false}, {"unx re ig ig ig ig", false}, {"un re ig ig ig ig ", false},
      {" un re ig ig ig ig", false}, {"", false},
  };
  for (const AttributeTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The size byte is computed from the text, so the framing is right in each case and a
    // rejection can only come from how the text splits.
    const ExactInput input(attributeWire(c.text, {7}));
    QueryTerm* term = nullptr;
    const std::uint8_t* after = decodeQueryTerm(term, input.begin(), input.end());
    EXPECT_EQ(after, c.valid ? input.end() : nullptr);
    EXPECT_EQ(term != nullptr, c.valid);
    if (term != nullptr) {
      // One-letter codes must come back unpadded: "u r i i i i" is encoded again with its 11
      // characters.
      EXPECT_EQ(hex(encodeTerm(term)), hex(input.begin(), input.end()));
    }
    // Also reached with null for the rejected texts, which the release function has to accept.
    releaseQueryTerm(term);
  }
}

// The value field carries tag 2E where the encoder writes 2D. The decoder still reads size 01 and
// the byte 07, so this pins that it goes by position there.
TEST(QueryTerm, ValueTagIsNotChecked) {
  const ExactInput input(concat({unhex("2C 11"), textBytes("un re ig ig ig ig"), unhex("2E 01 07")}));
  QueryTerm* term = nullptr;
  EXPECT_EQ(decodeQueryTerm(term, input.begin(), input.end()), input.end());
  ASSERT_NE(term, nullptr);
  EXPECT_EQ(describe(term), "un re=\x07");
  releaseQueryTerm(term);
}

TEST(QueryTerm, MalformedInputFails) {
  const Bytes cases[] = {
      concat({unhex("2C 11"), textBytes("un re ig ig ig ig")}),            // no value
      concat({unhex("2C 11"), textBytes("un re ig ig ig ig"), unhex("2D 04 01")}),  // value past the end
      unhex("2D 01 07"),                                                  // a value alone
      unhex("1C 00 05 30 32 01 1D"),                                      // some other field
      unhex("2E 05 61"),                                                  // length past the end
      {},
  };
  for (const Bytes& wire : cases) {
    SCOPED_TRACE(hex(wire));
    const ExactInput input(wire);
    QueryTerm* term = nullptr;
    EXPECT_EQ(decodeQueryTerm(term, input.begin(), input.end()), nullptr);
    EXPECT_EQ(term, nullptr);
  }
}

// Size, encode and release each report the kind once, which makes the three expected messages.
// Encoding returns the unchanged buffer start rather than null, and the space left stays at 8, so
// an unknown term counts as zero bytes and not as a failed write.
TEST(QueryTerm, UnknownKindIsReportedAndAddsNothing) {
  // Must exist before the first call that reports, since the messages are compared at the end.
  ErrorBoxRecorder errors;
  QueryTerm* term = buildOperatorTerm("a");
  term->kind = 9;
  EXPECT_EQ(queryTermSize(term), 0);
  std::uint8_t buffer[8];
  SpaceLeft spaceLeft = sizeof buffer;
  EXPECT_EQ(encodeQueryTerm(term, buffer, spaceLeft), buffer);
  EXPECT_EQ(spaceLeft, static_cast<SpaceLeft>(sizeof buffer));
  releaseQueryTerm(term);
  EXPECT_EQ(errors.messages, std::vector<std::string>(3, kUnknownTerm));
}

// "unx" is cut to "un", shorter codes are kept as they are, and an operator keeps one character,
// so "and" becomes "a". A null value stays null.
TEST(QueryTerm, BuildersCopyAtMostTwoCharactersPerCode) {
  const char* const codes[kAttributeCodeCount] = {"unx", "r", "", "ig", "ig", "ig"};
  QueryTerm* term = buildAttributeTerm(codes, nullptr);
  EXPECT_STREQ(term->codes[0], "un");
  EXPECT_STREQ(term->codes[1], "r");
  EXPECT_STREQ(term->codes[2], "");
  EXPECT_EQ(term->value, nullptr);
  releaseQueryTerm(term);
  QueryTerm* op = buildOperatorTerm("and");
  EXPECT_STREQ(op->operatorText, "a");
  releaseQueryTerm(op);
}

// --- a whole query -----------------------------------------------------------------

const ReferenceValues kRetrievedPiece = {kId, "TEXT", kByteRange, 0, 27000};

// Each attribute term after the first is followed by an "a" that joins it to what came before: id,
// type, "a", range start, "a", range end, "a".
Bytes retrievalWire() {
  return concat({attributeWire("un re ig ig ig ig", kId), attributeWire("wt re ig ig ig ig", textBytes("TEXT")),
                 unhex("2E 01 61"), attributeWire("wb ro ig ig ig ig", textBytes("0")), unhex("2E 01 61"),
                 attributeWire("wb rl ig ig ig ig", textBytes("27000")), unhex("2E 01 61")});
}

// The references are released before the query is returned, so the tests also show that the query
// does not depend on them. The caller releases the buffer.
AnyBuffer* retrievalQueryOf(const std::vector<ReferenceValues>& values) {
  DocumentReference** references = buildReferences(values);
  AnyBuffer* query = buildRetrievalQuery(references);
  releaseDocumentReferences(references);
  return query;
}

TEST(RetrievalQuery, OnePieceOfADocumentIs106Bytes) {
  AnyBuffer* query = retrievalQueryOf({kRetrievedPiece});
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->size, 106u);
  EXPECT_EQ(hex(bytesOf(query)), hex(retrievalWire()));

  QueryTerm** terms = decodeQuery(query);
  std::vector<int> sizes;
  forEachInList(terms, [&](const QueryTerm* term) { sizes.push_back(queryTermSize(term)); });
  // An attribute term takes 2 + 17 + 2 bytes plus its value: 24 for the three-byte id, 25 for
  // "TEXT", 22 for "0" and 26 for "27000". With four operators of 3 bytes the sum is 106.
  EXPECT_EQ(sizes, (std::vector<int>{24, 25, 3, 22, 3, 26, 3}));
  EXPECT_EQ(describeAll(terms), (std::vector<std::string>{"un re=\x01\x02\x03", "wt re=TEXT", "a", "wb ro=0", "a",
                                                          "wb rl=27000", "a"}));
  releaseQueryTerms(terms);
  releaseAny(query);
}

TEST(RetrievalQuery, NullListsGiveNull) {
  EXPECT_EQ(termsFromDocumentReferences(nullptr), nullptr);
  EXPECT_EQ(encodeQuery(nullptr), nullptr);
  EXPECT_EQ(buildRetrievalQuery(nullptr), nullptr);
  EXPECT_EQ(decodeQuery(nullptr), nullptr);
  EXPECT_EQ(documentReferencesFromTerms(nullptr), nullptr);
  EXPECT_EQ(documentReferencesFromQuery(nullptr), nullptr);
  releaseQueryTerms(nullptr);
  releaseDocumentReferences(nullptr);
}

struct ShapeCase {
  std::vector<ReferenceValues> references;
  std::vector<std::string> terms;
};

// Further references are joined from the left: three ids give id1, id2, "o", id3, "o", not two
// operators at the end. An absent type or range adds neither a term nor its "a".
TEST(RetrievalQuery, TermsOfReferencesInReversePolishOrder) {
  const ShapeCase cases[] = {
      {{{textBytes("id1")}}, {"un re=id1"}},
      {{{textBytes("id1"), "TEXT"}}, {"un re=id1", "wt re=TEXT", "a"}},
      {{{textBytes("id1"), "TEXT", kByteRange, 0, 27000}},
       {"un re=id1", "wt re=TEXT", "a", "wb ro=0", "a", "wb rl=27000", "a"}},
      {{{textBytes("id1"), std::nullopt, kLineRange, -5, 7}}, {"un re=id1", "wl ro=-5", "a", "wl rl=7", "a"}},
      {{{textBytes("id1"), std::nullopt, kMarkerRange, 0, 0, textBytes("s"), textBytes("e")}},
       {"un re=id1", "wp ro=s", "a", "wp rl=e", "a"}},
      {{{textBytes("id1")}, {textBytes("id2")}}, {"un re=id1", "un re=id2", "o"}},
      {{{textBytes("id1")}, {textBytes("id2")}, {textBytes("id3")}},
       {"un re=id1", "un re=id2", "o", "un re=id3", "o"}},
      {{{textBytes("id1"), "TEXT", 7, 1, 2}}, {"un re=id1", "wt re=TEXT", "a"}},  // no range terms for type 7
      {{}, {}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.terms.empty() ? "empty" : c.terms.back());
    DocumentReference** references = buildReferences(c.references);
    if (references == nullptr)
      references = appendToList<DocumentReference>(nullptr, nullptr);  // an empty, non-null list
    QueryTerm** terms = termsFromDocumentReferences(references);
    // An empty list must give an empty list, whereas a null list gives null.
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(describeAll(terms), c.terms);
    releaseQueryTerms(terms);
    releaseDocumentReferences(references);
  }
}

// Mixes the values most likely to be lost on the way: ids and markers with zero bytes, a missing
// type beside an empty one, and both ends of the 32-bit range. The smallest number is written as a
// subtraction because 2147483648 does not fit in a 32-bit int.
const ReferenceValues kMix[] = {
    {kId, "TEXT", kByteRange, 0, 27000},
    {textBytes("second"), std::nullopt, kWholeDocument},
    {{0x00, 0xFF}, "WSRC", kMarkerRange, 0, 0, {0x00, 0x20}, textBytes("end marker")},
    {textBytes("4"), std::nullopt, kLineRange, -1, 2147483647},
    {textBytes("5"), "", kWholeDocument},
    {textBytes("6"), std::nullopt, kByteRange, -2147483647 - 1, 0},
};

// Starts with single references and goes on to longer lists in different orders, so each range
// type is met both alone or first and after another reference.
std::vector<std::vector<ReferenceValues>> roundTripLists() {
  return {
      {kMix[0]},
      {kMix[2]},
      {kMix[1], kMix[0]},
      {kMix[3], kMix[2], kMix[4]},
      {kMix[0], kMix[1], kMix[2], kMix[3], kMix[4]},
      {kMix[5], kMix[4], kMix[3], kMix[2], kMix[1]},
  };
}

// Stays with the terms in memory, so a failure here points to the conversion between references
// and terms rather than to the byte encoding.
TEST(RetrievalQuery, ReferencesComeBackFromTheirTerms) {
  for (const auto& values : roundTripLists()) {
    SCOPED_TRACE(values.size());
    DocumentReference** references = buildReferences(values);
    QueryTerm** terms = termsFromDocumentReferences(references);
    DocumentReference** back = documentReferencesFromTerms(terms);
    expectReferences(back, values);
    releaseDocumentReferences(back);
    releaseQueryTerms(terms);
    releaseDocumentReferences(references);
  }
}

// The original references are already gone when the query is decoded, so what comes back must stem
// from the encoded bytes.
TEST(RetrievalQuery, ReferencesComeBackFromTheEncodedQuery) {
  for (const auto& values : roundTripLists()) {
    SCOPED_TRACE(values.size());
    AnyBuffer* query = retrievalQueryOf(values);
    DocumentReference** back = documentReferencesFromQuery(query);
    expectReferences(back, values);
    releaseDocumentReferences(back);
    releaseAny(query);
  }
}

// One misplaced, missing or extra term makes the whole result null; no partial list of references
// is returned. Range numbers must also fit in 32 bits, so 99999999999 is refused although it is a
// valid decimal number.
TEST(RetrievalQuery, TermsOfOtherShapesGiveNull) {
  const std::vector<std::string> cases[] = {
      {},
      {"a"},
      {"un=1", "un=2"},                                    // o missing
      {"un=1", "wt=T"},                                    // a missing
      {"un=1", "wt=T", "o"},
      {"un=1", "wb ro=0", "a", "wl rl=9", "a"},            // end with another code
      {"un=1", "wb ro=0", "a", "wb rl=9"},                 // last a missing
      {"un=1", "wb ro=0", "wb rl=9", "a"},
      {"un=1", "wb ro=0", "a"},                            // end missing
      {"un=1", "un=2", "o", "o"},
      {"un=1", "un=2", "a"},
      {"rs=FOO"},
      {"un=1", "rs=FOO"},
      {"un=1", "wb ro=99999999999", "a", "wb rl=1", "a"},  // beyond 32 bits
      {"un=1", "wl ro=0", "a", "wl rl=-99999999999", "a"},
      {"wt=T", "a"},
      {"un=1", "wt=T", "a", "wt=U", "a"},
      {"un=1", "wp ro=s", "a", "wp rl=e"},
  };
  for (const auto& texts : cases) {
    SCOPED_TRACE(::testing::PrintToString(texts));
    QueryTerm** terms = termsFrom(texts);
    // The first case has no terms and would otherwise pass null, which is a different input from
    // an empty list.
    if (terms == nullptr)
      terms = appendToList<QueryTerm>(nullptr, nullptr);
    EXPECT_EQ(documentReferencesFromTerms(terms), nullptr);
    releaseQueryTerms(terms);
  }
}

// A cut at a term boundary is a shorter query; anywhere else the query fails.
TEST(RetrievalQuery, CutQueryFailsBetweenTermBoundaries) {
  const Bytes wire = retrievalWire();
  // Running sums of the term sizes: 24, 24 + 25 = 49, 49 + 3 = 52 and so on up to 106.
  const std::size_t boundaries[] = {24, 49, 52, 74, 77, 103, 106};
  for (std::size_t length = 1; length < wire.size(); ++length) {
    SCOPED_TRACE(length);
    const ExactInput input(wire, length);
    // Borrows the bytes held by input, so this buffer must not be released and input must outlive
    // it.
    const AnyBuffer query{static_cast<std::uint32_t>(length), input.block.get()};
    const auto* boundary = std::find(std::begin(boundaries), std::end(boundaries), length);
    QueryTerm** terms = decodeQuery(&query);
    // The position in the table gives the number of complete terms: a cut at 52 is the third
    // boundary, so three terms. Elsewhere the last term is incomplete and the earlier ones are
    // dropped too.
    EXPECT_EQ(listLength(terms),
              boundary == std::end(boundaries) ? 0u : static_cast<std::size_t>(boundary - boundaries + 1));
    releaseQueryTerms(terms);

    DocumentReference** references = documentReferencesFromQuery(&query);
    // Whole terms are not enough for references. At 24 the id stands alone and at 52 the type has
    // its "a", but at 49, 74 and 103 an "a" is missing, and at 77 the range has a start without an
    // end.
    if (length == 24)
      expectReferences(references, {{kId}});
    else if (length == 52)
      expectReferences(references, {{kId, "TEXT"}});
    else
      EXPECT_EQ(references, nullptr);
    releaseDocumentReferences(references);
  }
}

TEST(RetrievalQuery, EmptyQueryHasNoReferences) {
  // Gives the query a valid address with size 0, so the test covers an empty buffer and not a null
  // one.
  std::uint8_t none = 0;
  const AnyBuffer query{0, &none};
  EXPECT_EQ(decodeQuery(&query), nullptr);
  EXPECT_EQ(documentReferencesFromQuery(&query), nullptr);
}

// Codes shorter than two characters make the text shorter than the size
// computed for it: the query holds just the bytes written.
TEST(RetrievalQuery, ShortCodesGiveAShorterQuery) {
  // The codes take 16 characters instead of 17, so the term needs 21 bytes where full codes would
  // need 22. A query sized by the larger number would carry a stray byte at its end.
  QueryTerm** terms = appendToList<QueryTerm>(nullptr, attributeTerm("u", "re", {1}));
  AnyBuffer* query = encodeQuery(terms);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(hex(bytesOf(query)), hex(attributeWire("u re ig ig ig ig", {1})));
  QueryTerm** back = decodeQuery(query);
  EXPECT_EQ(describeAll(back), std::vector<std::string>{"u re=\x01"});
  releaseQueryTerms(back);
  releaseAny(query);
  releaseQueryTerms(terms);
}

}  // namespace
}  // namespace ferret
