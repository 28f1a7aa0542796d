/*
 * Tests the encoding and decoding of whole protocol units: initialize and search, request and
 * response. A unit is a two-byte length L, a type byte, fixed and tagged fields, and for some
 * units a trailer that lies after the counted part, outside L. The first tests compare units with
 * hand-written bytes, later ones decode edge cases and damaged input, and allUnitCases supplies
 * samples for round trips, truncation and fuzz seeds. Trailers are owned apart from their unit: a
 * plain release leaves the trailer to the test, while releaseWithTrailer frees both, and using the
 * wrong one leaks or frees twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"
#include "tests/protocol/result_record_fixtures.h"

namespace ferret {
namespace {

using namespace testing_bytes;

// Flags fill the byte from the top: the first is 80 and the fifth 08. They travel in the field
// with tag 4; the field with tag 3 holds 80 in both {1, 0, 0, 0, 0} and {0, 0, 0, 0, 1}.
constexpr OptionFlags kClientOptions = {1, 0, 0, 0, 0};
// 30000 is 75 30 in hex, the value of the two size fields in the wires below. It equals
// kMessageRoom, the budget given to the encoders.
constexpr std::int32_t kClientMessageSize = 30000;
const char* const kBanner = "Ferret Client Beta Version .03";
const char* const kDatabase = "INFO";

// 00 0F 14, then 03 01 80 | 04 01 80 | 05 02 75 30 | 06 02 75 30.
const char* const kMinimalInitRequestWire = "00 0F 14 03 01 80 04 01 80 05 02 75 30 06 02 75 30";
// L is 0B: the type byte 17, one status byte and three numbers of three bytes each, 1 + 1 + 9 =
// 11. The two length bytes are not part of L, so the counted part takes 13 bytes in all.
const char* const kSearchResponseCountedWire = "00 0B 17 01 00 00 05 00 00 05 00 00 00";
// An info with no fields, tag 63 and length 0. It is the shortest trailer a response can have, and
// since it follows the counted part it never adds to L.
const char* const kEmptyInfoWire = "63 00";

// --- comparisons ------------------------------------------------------------

void expectSameReference(const DocumentReference* actual, const DocumentReference* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameAny(actual->documentId, expected->documentId);
  expectSameText(actual->type, expected->type);
  // Fatal because the chunk type decides which members are compared next. The return leaves only
  // this helper, not the calling test.
  ASSERT_EQ(actual->chunkType, expected->chunkType);
  // Positions count only for byte and line ranges and markers only for marker ranges. For a whole
  // document neither pair is compared, since it carries no range to check.
  if (expected->chunkType == kByteRange || expected->chunkType == kLineRange) {
    EXPECT_EQ(actual->startPosition, expected->startPosition);
    EXPECT_EQ(actual->endPosition, expected->endPosition);
  } else if (expected->chunkType == kMarkerRange) {
    expectSameAny(actual->startMarker, expected->startMarker);
    expectSameAny(actual->endMarker, expected->endMarker);
  }
}

void expectSameSearchInfo(const SearchInfo* actual, const SearchInfo* expected) {
  ASSERT_NE(actual, nullptr);
  expectSameText(actual->questionWords, expected->questionWords);
  // Equal lengths are asserted first so that the loop below cannot index past the end of the
  // actual list.
  ASSERT_EQ(listLength(actual->references), listLength(expected->references));
  for (std::size_t i = 0; i < listLength(expected->references); ++i)
    expectSameReference(actual->references[i], expected->references[i]);
  EXPECT_EQ(actual->number, expected->number);
  expectSameText(actual->firstText, expected->firstText);
  expectSameText(actual->secondText, expected->secondText);
  EXPECT_EQ(actual->maximumDocuments, expected->maximumDocuments);
}

void expectSameInitInfo(const InitResponseInfo* actual, const InitResponseInfo* expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(actual->firstNumber, expected->firstNumber);
  EXPECT_EQ(actual->secondNumber, expected->secondNumber);
  for (int i = 0; i < 4; ++i)
    expectSameText(actual->texts[i], expected->texts[i]);
}

// Covers the fields that initialize requests and responses share. The user information is left to
// the callers, as a request does not send it and a response does.
template <typename Unit>
void expectSameInitFields(const Unit* actual, const Unit* expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(actual->pduType, expected->pduType);
  EXPECT_EQ(actual->options, expected->options);
  EXPECT_EQ(actual->preferredMessageSize, expected->preferredMessageSize);
  EXPECT_EQ(actual->maximumRecordSize, expected->maximumRecordSize);
  expectSameText(actual->idAuthentication, expected->idAuthentication);
  expectSameText(actual->implementationId, expected->implementationId);
  expectSameText(actual->implementationName, expected->implementationName);
  expectSameText(actual->implementationVersion, expected->implementationVersion);
  expectSameAny(actual->referenceId, expected->referenceId);
}

void expectSame(const InitializeRequest* actual, const InitializeRequest* expected) {
  expectSameInitFields(actual, expected);
  EXPECT_EQ(actual->userInformation, nullptr);  // never travels
}

void expectSame(const InitializeResponse* actual, const InitializeResponse* expected) {
  expectSameInitFields(actual, expected);
  EXPECT_EQ(actual->result, expected->result);
  expectSameInitInfo(actual->userInformation, expected->userInformation);
}

// Tells which type stands behind the untyped userInformation: query type "1" means an AnyBuffer
// with the query, anything else, null included, a SearchInfo. The casts in expectSame rely on this
// answer.
bool isRetrieval(const SearchRequest* request) {
  return request->queryType != nullptr && std::strcmp(request->queryType, "1") == 0;
}

void expectSame(const SearchRequest* actual, const SearchRequest* expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(actual->pduType, expected->pduType);
  EXPECT_EQ(actual->smallSetUpperBound, expected->smallSetUpperBound);
  EXPECT_EQ(actual->largeSetLowerBound, expected->largeSetLowerBound);
  EXPECT_EQ(actual->mediumSetPresentNumber, expected->mediumSetPresentNumber);
  EXPECT_EQ(actual->replaceIndicator, expected->replaceIndicator);
  expectSameText(actual->resultSetName, expected->resultSetName);
  // Names are compared one by one after decoding, so this also checks that the joined form on the
  // wire is split at the right places.
  expectSameTexts(actual->databaseNames, expected->databaseNames);
  expectSameText(actual->queryType, expected->queryType);
  expectSameTexts(actual->elementSetNames, expected->elementSetNames);
  expectSameAny(actual->referenceId, expected->referenceId);
  // Null is tested before the type is chosen, because a request without user information is valid
  // for either query type.
  if (expected->userInformation == nullptr)
    EXPECT_EQ(actual->userInformation, nullptr);
  else if (isRetrieval(expected))
    expectSameAny(static_cast<const AnyBuffer*>(actual->userInformation),
                  static_cast<const AnyBuffer*>(expected->userInformation));
  else
    expectSameSearchInfo(static_cast<const SearchInfo*>(actual->userInformation),
                         static_cast<const SearchInfo*>(expected->userInformation));
}

void expectSame(const SearchResponse* actual, const SearchResponse* expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(actual->pduType, expected->pduType);
  EXPECT_EQ(actual->searchStatus, expected->searchStatus);
  EXPECT_EQ(actual->resultCount, expected->resultCount);
  EXPECT_EQ(actual->numberOfRecordsReturned, expected->numberOfRecordsReturned);
  EXPECT_EQ(actual->nextResultSetPosition, expected->nextResultSetPosition);
  EXPECT_EQ(actual->resultSetStatus, expected->resultSetStatus);
  EXPECT_EQ(actual->presentStatus, expected->presentStatus);
  expectSameAny(actual->referenceId, expected->referenceId);
  // The qualifier is needed. The expectSame overloads in this unnamed namespace hide those that
  // the using-directive brings in from testing_bytes, and an unqualified call would find no match
  // for a SearchResponseInfo.
  testing_bytes::expectSame(actual->userInformation, expected->userInformation);
}

// --- releasing a unit with its trailer --------------------------------------

// The codec's owners do it; leak detection checks that each frees the trailer.
void releaseWithTrailer(InitializeRequest* request) { InitializeRequestRelease{}(request); }
// Overloads with one name, so the templates below can release a unit without knowing its type.
void releaseWithTrailer(InitializeResponse* response) { InitializeResponseRelease{}(response); }
// The trailer of a search request can be either of the types isRetrieval tells apart, so it has to
// be freed as the type it really is.
void releaseWithTrailer(SearchRequest* request) { SearchRequestRelease{}(request); }
void releaseWithTrailer(SearchResponse* response) { SearchResponseRelease{}(response); }

/// wire with its 2-byte unit length replaced.
Bytes withUnitLength(Bytes wire, std::size_t length) {
  // The length is big-endian and does not count its own two bytes: six bytes added to a unit with
  // L = 15 make 21, written as 00 15. The wire needs at least two bytes and the length has to fit
  // in 16 bits.
  wire[0] = static_cast<std::uint8_t>(length >> 8);
  wire[1] = static_cast<std::uint8_t>(length);
  return wire;
}

// Expects the decoder to use up the whole input, trailer included. The unit may be null after a
// failure, so callers assert on it before reading; they also release it.
template <typename Unit, typename Decode>
Unit* decodeAll(Decode decode, const Bytes& wire) {
  ExactInput input(wire);
  Unit* unit = nullptr;
  EXPECT_EQ(decode(unit, input.begin(), input.end()), input.end());
  return unit;
}

/// decode applied to [begin, end): whether it succeeded; what it made is released.
template <typename Unit, typename Decode>
bool decodes(Decode decode, const std::uint8_t* begin, const std::uint8_t* end) {
  Unit* unit = nullptr;
  const std::uint8_t* after = decode(unit, begin, end);
  // Position and unit have to agree: a unit handed out along with a null position would leave the
  // caller unsure whether to free it. On failure the release below receives null.
  EXPECT_EQ(after == nullptr, unit == nullptr);
  releaseWithTrailer(unit);
  return after != nullptr;
}

template <typename Unit, typename Decode>
bool decodes(Decode decode, const Bytes& wire) {
  ExactInput input(wire);
  return decodes<Unit>(decode, input.begin(), input.end());
}

// --- the units the client sends ---------------------------------------------

InitializeRequest* clientInitializeRequest() {
  // The banner is passed twice, as idAuthentication and as the user information. Only the first is
  // encoded, as field 07, so it appears once in the expected bytes.
  return buildInitializeRequest(kClientOptions, kClientMessageSize, kClientMessageSize, kBanner, implementationId(),
                                implementationName(), implementationVersion(), nullptr, const_cast<char*>(kBanner));
}

SearchRequest* clientSearchRequest(SearchInfo* info) {
  // The array ends with this function while the request is used afterwards, so the request has to
  // keep its own copies of the names. The info is only attached: releaseSearchRequest leaves it to
  // the caller.
  const char* databases[] = {kDatabase, nullptr};
  return buildSearchRequest(30, 5000, 30, 1, "", databases, "3", nullptr, nullptr, info);
}

SearchRequest* clientRetrievalRequest(AnyBuffer* query) {
  const char* databases[] = {kDatabase, nullptr};
  const char* elementSets[] = {" ", "Document Text", nullptr};
  AnyBuffer* referenceId = stringToAny("3");
  SearchRequest* request = buildSearchRequest(10, 16, 15, 1, "FOO", databases, "1", elementSets, referenceId, query);
  // The request keeps its own copy of the reference id, so the local one is freed here. The query
  // is treated differently: it is attached as the trailer and stays with whoever releases it.
  releaseAny(referenceId);
  return request;
}

SearchInfo* clientSearchInfo() {
  // The text is a heap copy because releasing the info frees it; a literal could not be handed
  // over. The null references and texts are left out of the wire.
  return buildSearchInfo(textCopy("cats"), nullptr, 1, nullptr, nullptr, 40);
}

AnyBuffer* clientRetrievalQuery() {
  DocumentReference** references = buildReferences({{{1, 2, 3}, "TEXT", kByteRange, 0, 27000}});
  AnyBuffer* query = buildRetrievalQuery(references);
  // The references can go as soon as the query is built, because the query is a byte string that
  // no longer refers to them.
  releaseDocumentReferences(references);
  return query;
}

// One query term: 2C with 17 bytes of codes (six pairs and five spaces), then 2D with the value. A
// term takes 21 bytes plus its value. The value length is written as a single byte, so this helper
// suits only short values, below 128.
Bytes attributeTerm(const char* codes, const Bytes& value) {
  return concat({unhex("2C 11"), textBytes(codes), unhex("2D"), Bytes{static_cast<std::uint8_t>(value.size())}, value});
}

TEST(ClientUnits, InitializeRequestCarriesTheBannerAndTheImplementation) {
  InitializeRequest* request = clientInitializeRequest();
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeInitializeRequest(request, p, s); });
  // Released before the assertions: the wire is independent of the request, and a fatal failure
  // below would otherwise leave the test without freeing it.
  releaseInitializeRequest(request);
  ASSERT_TRUE(wire.has_value());
  // L is 4C, 76 bytes: 15 for the type byte, flags and sizes as in the minimal request, then 2 +
  // 30, 2 + 3, 2 + 16 and 2 + 4 for the four texts.
  const Bytes expected = concat({unhex("00 4C 14 03 01 80 04 01 80 05 02 75 30 06 02 75 30"), unhex("07 1E"),
                                 textBytes("Ferret Client Beta Version .03"), unhex("08 03"), textBytes("QMK"),
                                 unhex("09 10"), textBytes("Quillmark Z39.50"), unhex("0A 04"), textBytes("2.0A")});
  EXPECT_EQ(hex(*wire), hex(expected));
}

TEST(ClientUnits, SearchRequestCarriesTheQuestionInItsTrailer) {
  SearchInfo* info = clientSearchInfo();
  SearchRequest* request = clientSearchRequest(info);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); });
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  ASSERT_TRUE(wire.has_value());
  // L is 16, 22 bytes: type 1, fixed part 10, the empty result set name 2, the database 6 and the
  // query type 3. The trailer 63 0C follows outside it, with 6 bytes for the question and 3 for
  // each of the two numbers. In the fixed part, 5000 is 00 13 88.
  const Bytes expected =
      concat({unhex("00 16 16"), unhex("00 00 1E 00 13 88 00 00 1E 01"), unhex("11 00"), unhex("12 04"),
              textBytes(kDatabase), unhex("14 01 33"), unhex("63 0C 6A 04 63 61 74 73 6F 01 01 72 01 28")});
  EXPECT_EQ(hex(*wire), hex(expected));
}

TEST(ClientUnits, RetrievalRequestCarriesTheQueryInItsTrailer) {
  AnyBuffer* query = clientRetrievalQuery();
  SearchRequest* request = clientRetrievalRequest(query);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); });
  releaseSearchRequest(request);
  releaseAny(query);
  ASSERT_TRUE(wire.has_value());
  // This three-byte entry follows the second term and each term after it, so four terms take three
  // of them and the list reads like postfix notation.
  const Bytes a = unhex("2E 01 61");
  const Bytes expectedQuery =
      concat({attributeTerm("un re ig ig ig ig", {1, 2, 3}), attributeTerm("wt re ig ig ig ig", textBytes("TEXT")), a,
              attributeTerm("wb ro ig ig ig ig", textBytes("0")), a,
              attributeTerm("wb rl ig ig ig ig", textBytes("27000")), a});
  // The terms take 24, 25, 22 and 26 bytes and the joining entries 3 * 3, together 106. That is
  // the 6A in the trailer header 15 6A, so a mistake in the expected query is caught here first.
  ASSERT_EQ(expectedQuery.size(), 106u);
  // The fields are not in tag order: the query type 14 comes before the element sets 13, and the
  // reference id 02 comes last. The query trailer has its own tag 15, without a 63 around it.
  const Bytes expected =
      concat({unhex("00 2D 16"), unhex("00 00 0A 00 00 10 00 00 0F 01"), unhex("11 03"), textBytes("FOO"),
              unhex("12 04"), textBytes(kDatabase), unhex("14 01 31"), unhex("13 0F 20 1F"), textBytes("Document Text"),
              unhex("02 01 33"), unhex("15 6A"), expectedQuery});
  EXPECT_EQ(hex(*wire), hex(expected));
}

// --- exact bytes of the edge cases ------------------------------------------

TEST(InitializeRequestEncoding, MinimalRequestIsSeventeenBytes) {
  // Null texts and a null reference id write nothing, not even an empty field. What remains is 2 +
  // 1 + 3 + 3 + 4 + 4 = 17 bytes.
  InitializeRequest* request = buildInitializeRequest(kClientOptions, kClientMessageSize, kClientMessageSize, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeInitializeRequest(request, p, s); });
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(hex(*wire), kMinimalInitRequestWire);
  releaseInitializeRequest(request);
}

// Zero is a value and not a sign of absence, so both size fields appear, each with a single zero
// byte. That makes L 1 + 3 + 3 + 3 + 3 = 13, or 0D. The fifth flag alone gives 08 under tag 4.
TEST(InitializeRequestEncoding, SizesOfZeroAreStillWritten) {
  InitializeRequest* request =
      buildInitializeRequest({0, 0, 0, 0, 1}, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeInitializeRequest(request, p, s); });
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(hex(*wire), "00 0D 14 03 01 80 04 01 08 05 01 00 06 01 00");
  releaseInitializeRequest(request);
}

// A unit that fills SpaceLeft exactly leaves no room to write its length back.
TEST(UnitEncoding, ExactFitIsAnOverflow) {
  InitializeRequest* request = buildInitializeRequest(kClientOptions, kClientMessageSize, kClientMessageSize, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  // Room 17 is included on purpose: the body fits, but the budget is then 0, which the encoder
  // treats as an overflow when it goes back to fill in the length. 18 is the smallest budget that
  // works, and it leaves 1.
  for (SpaceLeft room = 0; room <= 17; ++room) {
    SpaceLeft spaceLeft = room;
    EXPECT_FALSE(encodeToBytes([&](auto* p, auto& s) { return encodeInitializeRequest(request, p, s); }, spaceLeft))
        << "room " << room;
    EXPECT_EQ(spaceLeft, 0);
  }
  SpaceLeft spaceLeft = 18;
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeInitializeRequest(request, p, s); }, spaceLeft);
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(wire->size(), 17u);
  EXPECT_EQ(spaceLeft, 1);
  releaseInitializeRequest(request);
}

TEST(UnitEncoding, OverflowInTheTrailerFails) {
  SearchInfo* info = clientSearchInfo();
  SearchRequest* request = clientSearchRequest(info);
  // The whole message is 24 + 14 = 38 bytes, yet rooms 38 and 39 fail as well, because closing the
  // compound trailer takes more budget than the bytes it finally writes.
  for (SpaceLeft room = 25; room < 40; ++room) {  // the counted part (24 bytes) fits, the trailer does not
    SpaceLeft spaceLeft = room;
    EXPECT_FALSE(encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); }, spaceLeft))
        << "room " << room;
    // An overflow in the trailer ends like one in the counted part: a null result and a budget of
    // 0, even though the first 24 bytes were already written.
    EXPECT_EQ(spaceLeft, 0);
  }
  releaseSearchRequest(request);
  releaseSearchInfo(info);
}

struct NameListCase {
  const char* name;
  std::vector<std::string> databaseNames;
  std::vector<std::string> elementSetNames;
  const char* resultSetName;
  // The 13 skipped bytes are the length (2), the type (1), three numbers of three bytes and the
  // replace indicator (1).
  const char* taggedPart;  // the bytes after the 13-byte envelope and fixed part
};

// 1F separates database names, and also the two halves of an element set pair; 1E separates one
// pair from the next. A single element set name travels as the second half of a pair whose first
// half is empty, so "x" becomes 1F 78. An empty result set name writes 11 00 while a null one
// writes nothing.
const NameListCase kNameListCases[] = {
    {"database names a, b, c", {"a", "b", "c"}, {}, nullptr, "12 05 61 1F 62 1F 63"},
    {"one database", {"a"}, {}, nullptr, "12 01 61"},
    {"one element set name", {}, {"x"}, nullptr, "13 02 1F 78"},
    {"two pairs of element set names", {}, {"d1", "e1", "d2", "e2"}, nullptr, "13 0B 64 31 1F 65 31 1E 64 32 1F 65 32"},
    {"empty result set name", {}, {}, "", "11 00"},
    {"nothing", {}, {}, nullptr, ""},
};

// Maps an empty vector to a null list, so the table covers absent lists;
// EmptyNameListsWriteNothing covers a list that exists but has no names.
char** optionalList(const std::vector<std::string>& texts) {
  return texts.empty() ? nullptr : textList(texts);
}

TEST(SearchRequestEncoding, NameListsTravelJoined) {
  for (const NameListCase& c : kNameListCases) {
    SCOPED_TRACE(c.name);
    char** databases = optionalList(c.databaseNames);
    char** elementSets = optionalList(c.elementSetNames);
    SearchRequest* request =
        buildSearchRequest(0, 0, 0, 0, c.resultSetName, databases, nullptr, elementSets, nullptr, nullptr);
    auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); });
    ASSERT_TRUE(wire.has_value());
    EXPECT_EQ(hex(Bytes(wire->begin() + 13, wire->end())), c.taggedPart);
    // The joined form has to split back into the same names, including the lone "x", which may not
    // come back as an empty name followed by "x".
    SearchRequest* decoded = decodeAll<SearchRequest>(decodeSearchRequest, *wire);
    expectSame(decoded, request);
    releaseSearchRequest(decoded);
    releaseSearchRequest(request);
    // The request holds copies, so the lists passed in are released separately from it.
    releaseTextList(databases);
    releaseTextList(elementSets);
  }
}

// A list with no names is treated like a null one: neither field 12 nor field 13 is written, and
// only the 13 fixed bytes remain. An empty result set name, in contrast, does get a field.
TEST(SearchRequestEncoding, EmptyNameListsWriteNothing) {
  char** none = textList({});
  SearchRequest* request = buildSearchRequest(0, 0, 0, 0, nullptr, none, nullptr, none, nullptr, nullptr);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); });
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(wire->size(), 13u);
  releaseSearchRequest(request);
  releaseTextList(none);
}

// A list of one is a special case, but in a longer odd list the last name counts as a first half
// and gets an empty partner. The 9 bytes are d1 1F e1, 1E, d2 1F, and the final 1F marks the empty
// second name.
TEST(SearchRequestEncoding, UnpairedLastElementSetNameGetsAnEmptyName) {
  const char* names[] = {"d1", "e1", "d2", nullptr};
  SearchRequest* request = buildSearchRequest(0, 0, 0, 0, nullptr, nullptr, nullptr, names, nullptr, nullptr);
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchRequest(request, p, s); });
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(hex(Bytes(wire->begin() + 13, wire->end())), "13 09 64 31 1F 65 31 1E 64 32 1F");
  releaseSearchRequest(request);
}

// --- decoding the edge cases ------------------------------------------------

TEST(SearchResponseDecoding, CountedPartExample) {
  SearchResponse* response = decodeAll<SearchResponse>(
      decodeSearchResponse, concat({unhex(kSearchResponseCountedWire), unhex(kEmptyInfoWire)}));
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->pduType, kSearchResponsePdu);
  EXPECT_EQ(response->searchStatus, 1);
  EXPECT_EQ(response->resultCount, 5);
  EXPECT_EQ(response->numberOfRecordsReturned, 5);
  EXPECT_EQ(response->nextResultSetPosition, 0);
  // The two statuses are tagged fields that this message leaves out, so they read as -1. The
  // position above is part of the fixed bytes, so its 0 is a real value.
  EXPECT_EQ(response->resultSetStatus, -1);
  EXPECT_EQ(response->presentStatus, -1);
  EXPECT_EQ(response->referenceId, nullptr);
  SearchResponseInfo* empty = emptySearchResponseInfo();
  testing_bytes::expectSame(response->userInformation, empty);
  releaseSearchResponseInfo(empty);
  releaseWithTrailer(response);
}

// The result byte is not copied through: 01 gives 1 and each other value tried gives 0. Code that
// tests the result for non-zero would misread FF if the raw byte were kept.
TEST(InitializeResponseDecoding, OnlyResultByteOneAccepts) {
  const struct {
    const char* resultByte;
    std::int16_t result;
  } cases[] = {{"01", 1}, {"02", 0}, {"00", 0}, {"FF", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resultByte);
    // L is 10, 16 bytes: the type, the result and the 14 bytes of flags and sizes. The result byte
    // sits before the tagged fields and has no tag of its own.
    const Bytes wire = concat({unhex("00 10 15"), unhex(c.resultByte),
                               unhex("03 01 80 04 01 80 05 02 75 30 06 02 75 30"), unhex(kEmptyInfoWire)});
    InitializeResponse* response = decodeAll<InitializeResponse>(decodeInitializeResponse, wire);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->result, c.result);
    EXPECT_EQ(response->options, kClientOptions);
    EXPECT_EQ(response->maximumRecordSize, kClientMessageSize);
    releaseWithTrailer(response);
  }
}

// The decoder stops after the 17 bytes that L covers and leaves the following 63 00 unread, so a
// caller has to look at the returned position. It stores its own type constant whatever byte 2
// says; telling units apart is up to the code that picks the decoder.
TEST(InitializeRequestDecoding, ReadsNoTrailerAndDoesNotCompareThePduType) {
  Bytes wire = concat({unhex(kMinimalInitRequestWire), unhex(kEmptyInfoWire)});
  wire[2] = 0x63;
  ExactInput input(wire);
  InitializeRequest* request = nullptr;
  EXPECT_EQ(decodeInitializeRequest(request, input.begin(), input.end()), input.begin() + 17);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->pduType, kInitializeRequestPdu);
  EXPECT_EQ(request->options, kClientOptions);
  EXPECT_EQ(request->preferredMessageSize, kClientMessageSize);
  EXPECT_EQ(request->idAuthentication, nullptr);
  releaseInitializeRequest(request);
}

TEST(UnitDecoding, RepeatedTagReplacesTheEarlierValue) {
  InitializeRequest* request = decodeAll<InitializeRequest>(
      decodeInitializeRequest,
      withUnitLength(concat({unhex(kMinimalInitRequestWire), unhex("07 01 61 07 01 62")}), 0x15));
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->idAuthentication, "b");
  releaseInitializeRequest(request);

  // L is 11, 17 bytes: the 11 of the plain example and two three-byte fields with tag 1A. The 7
  // from the second one stays.
  SearchResponse* response = decodeAll<SearchResponse>(
      decodeSearchResponse, unhex("00 11 17 01 00 00 05 00 00 05 00 00 00 1A 01 05 1A 01 07 63 00"));
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->resultSetStatus, 7);
  releaseWithTrailer(response);

  // The second list replaces the first as a whole: "a" is dropped and the result is b, c and not
  // a, b, c.
  SearchRequest* search = decodeAll<SearchRequest>(
      decodeSearchRequest, unhex("00 13 16 00 00 00 00 00 00 00 00 00 00 12 01 61 12 03 62 1F 63"));
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(listLength(search->databaseNames), 2u);
  EXPECT_STREQ(search->databaseNames[0], "b");
  EXPECT_STREQ(search->databaseNames[1], "c");
  releaseWithTrailer(search);
}

struct MalformedUnit {
  const char* name;
  // Hides the unit type so that one table can mix the four decoders. The result is whether the
  // decode succeeded; anything it made has been released by then.
  std::function<bool(const Bytes&)> decodes;
  const char* wire;
};

// These wrappers fix the unit type and its decoder. They take the whole wire as the input, so a
// message that is too short shows up as a read past its end.
const auto kInitRequest = [](const Bytes& w) { return decodes<InitializeRequest>(decodeInitializeRequest, w); };
const auto kInitResponse = [](const Bytes& w) { return decodes<InitializeResponse>(decodeInitializeResponse, w); };
const auto kSearchRequest = [](const Bytes& w) { return decodes<SearchRequest>(decodeSearchRequest, w); };
const auto kSearchResponse = [](const Bytes& w) { return decodes<SearchResponse>(decodeSearchResponse, w); };

// Three groups: a tag the unit does not take, a length that disagrees with the bytes, and a
// trailer that is absent, broken or of the wrong kind. As an example of the second, L = 0D leaves
// 13 - 11 = 2 bytes for the field 1A 01 05, which needs 3, although its last byte is in the
// message. In the third, query type 31 expects a 15 trailer and 33 a 63 trailer, so swapping them
// fails.
const MalformedUnit kMalformedUnits[] = {
    {"search response with tag 28 in its counted part", kSearchResponse,
     "00 0E 17 01 00 00 05 00 00 05 00 00 00 1C 01 05 63 00"},
    {"search response with tag 17 in its counted part", kSearchResponse,
     "00 0E 17 01 00 00 05 00 00 05 00 00 00 11 01 61 63 00"},
    {"search response whose info holds tag 156", kSearchResponse,
     "00 0B 17 01 00 00 05 00 00 05 00 00 00 63 03 81 1C 00"},
    {"search response without its trailer", kSearchResponse, "00 0B 17 01 00 00 05 00 00 05 00 00 00"},
    {"search response whose fixed part runs past L", kSearchResponse, "00 05 17 01 00 00 05 00 00 05 00 00 00 63 00"},
    {"search response longer than the message", kSearchResponse, "00 20 17 01 00 00 05 00 00 05 00 00 00 63 00"},
    {"search response field running past L", kSearchResponse, "00 0D 17 01 00 00 05 00 00 05 00 00 00 1A 01 05 63 00"},
    {"init response without its trailer", kInitResponse, "00 10 15 01 03 01 80 04 01 80 05 02 75 30 06 02 75 30"},
    {"init response with a broken trailer", kInitResponse,
     "00 10 15 01 03 01 80 04 01 80 05 02 75 30 06 02 75 30 63 03 65 01"},
    {"init response missing a size", kInitResponse, "00 0C 15 01 03 01 80 04 01 80 05 02 75 30 63 00"},
    {"init request text running past L", kInitRequest,
     "00 12 14 03 01 80 04 01 80 05 02 75 30 06 02 75 30 07 03 61 62 63"},
    {"init request with the user information tag", kInitRequest,
     "00 12 14 03 01 80 04 01 80 05 02 75 30 06 02 75 30 0B 01 61"},
    {"init request of length 0", kInitRequest, "00 00 14 03 01 80"},
    {"init request with only the length", kInitRequest, "00"},
    {"retrieval request with a SearchInfo trailer", kSearchRequest,
     "00 0E 16 00 00 00 00 00 00 00 00 00 00 14 01 31 63 00"},
    {"search request with a query trailer", kSearchRequest, "00 0E 16 00 00 00 00 00 00 00 00 00 00 14 01 33 15 01 61"},
    {"search request with a broken SearchInfo", kSearchRequest,
     "00 0E 16 00 00 00 00 00 00 00 00 00 00 14 01 33 63 02 07 00"},
    {"search request with an unknown tag", kSearchRequest, "00 0E 16 00 00 00 00 00 00 00 00 00 00 1A 01 33"},
};

TEST(UnitDecoding, MalformedUnitsFail) {
  for (const MalformedUnit& c : kMalformedUnits) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.decodes(unhex(c.wire)));
  }
}

// A search request may end where L ends, here after 2 + 14 = 16 bytes, and then reads as one
// without user information. Responses differ: the malformed table refuses both kinds when their
// trailer is absent.
TEST(SearchRequestDecoding, MessageEndingAfterTheCountedPartHasNoUserInformation) {
  SearchRequest* request =
      decodeAll<SearchRequest>(decodeSearchRequest, unhex("00 0E 16 00 00 00 00 00 00 00 00 00 00 14 01 31"));
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->queryType, "1");
  EXPECT_EQ(request->userInformation, nullptr);
  releaseWithTrailer(request);
}

// --- round trips --------------------------------------------------------------

/// One valid message of a unit, and what decoding it must give.
struct UnitCase {
  std::string name;
  // Empty when encoding failed. The cases are built outside the tests' own assertions, so each
  // test checks this before it uses the bytes.
  std::optional<Bytes> wire;
  std::function<void(const Bytes&)> expectDecodesBack;
  std::function<bool(const std::uint8_t*, const std::uint8_t*)> decodes;
  // Two more than L, which leaves out its own length bytes.
  std::size_t countedSize;  // a cut here still decodes when the unit's trailer is optional
  bool trailerOptional;
  // Frees the unit and its trailer. expectDecodesBack compares with that unit, so this is called
  // once and after it; wire and decodes remain usable.
  std::function<void()> release;
};

// Takes over the unit and its trailer, both freed through the release function of the case. The
// unit is encoded at once, so the bytes are there even for callers that only want the wire, such
// as the fuzz seeds.
template <typename Unit, typename Encode, typename Decode>
UnitCase unitCase(std::string name, Unit* unit, Encode encode, Decode decode, bool trailerOptional) {
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encode(unit, p, s); });
  // Reads L back from the encoded bytes: the client's search request starts 00 16, so its counted
  // part ends at 2 + 22 = 24. The wire is checked first because a failed encode has no bytes to
  // read.
  const std::size_t counted = wire ? 2 + ((std::size_t{(*wire)[0]} << 8) | (*wire)[1]) : 0;
  return UnitCase{std::move(name),
                  wire,
                  [=](const Bytes& bytes) {
                    Unit* decoded = decodeAll<Unit>(decode, bytes);
                    expectSame(decoded, unit);
                    releaseWithTrailer(decoded);
                  },
                  [=](const std::uint8_t* begin, const std::uint8_t* end) { return decodes<Unit>(decode, begin, end); },
                  counted,
                  trailerOptional,
                  [=] { releaseWithTrailer(unit); }};
}

DocumentReference** twoReferences() {
  return buildReferences({{{1, 2, 3}, "TEXT", kWholeDocument}, {{9}, std::nullopt, kLineRange, 5, 300}});
}

std::vector<UnitCase> allUnitCases() {
  const char* databases[] = {"one", "two", nullptr};
  const char* elementSets[] = {"one", "F", "two", "B", nullptr};
  // The zero byte is deliberate: code that handled the id as a null-terminated string would lose
  // it, and the comparison would fail.
  AnyBuffer* referenceId = anyOf({0x33, 0x00});
  std::vector<UnitCase> cases;
  cases.push_back(unitCase("client init request", clientInitializeRequest(), encodeInitializeRequest,
                           decodeInitializeRequest, false));
  cases.push_back(
      unitCase("full init request",
               buildInitializeRequest({1, 1, 0, 1, 0}, 0, 65536, "id", "", "name", "v", referenceId, nullptr),
               encodeInitializeRequest, decodeInitializeRequest, false));
  // The texts of the info mix null with an empty string, which have to stay distinct after
  // decoding. The size 65536 in the case before this one is the first value that needs three
  // bytes.
  cases.push_back(unitCase(
      "full init response",
      buildInitializeResponse(1, {0, 1, 0, 1, 1}, 30000, 1, "id", "impl", "name", "1.0", referenceId,
                              buildInitResponseInfo(1, 2, textCopy("a"), nullptr, textCopy(""), textCopy("d"))),
      encodeInitializeResponse, decodeInitializeResponse, false));
  cases.push_back(
      unitCase("minimal init response",
               buildInitializeResponse(0, {0, 0, 0, 0, 0}, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       buildInitResponseInfo(-1, -1, nullptr, nullptr, nullptr, nullptr)),
               encodeInitializeResponse, decodeInitializeResponse, false));
  // The info is created inline and nobody else holds it, so this unit depends on
  // releaseWithTrailer; the plain release would leak it.
  cases.push_back(unitCase("client search request", clientSearchRequest(clientSearchInfo()), encodeSearchRequest,
                           decodeSearchRequest, true));
  cases.push_back(unitCase(
      "search request with references",
      buildSearchRequest(30, 5000, 30, 1, "", databases, "3", elementSets, referenceId,
                         buildSearchInfo(textCopy("cats and dogs"), twoReferences(), 1, textCopy("x"), nullptr, 40)),
      encodeSearchRequest, decodeSearchRequest, true));
  cases.push_back(unitCase("retrieval request", clientRetrievalRequest(clientRetrievalQuery()), encodeSearchRequest,
                           decodeSearchRequest, true));
  // 0xFFFFFF is the largest number a three-byte fixed field can hold. With no tagged fields and no
  // trailer the message is just 13 bytes.
  cases.push_back(unitCase("bare search request",
                           buildSearchRequest(0, 0xFFFFFF, 7, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                           encodeSearchRequest, decodeSearchRequest, true));
  // Tests the limits of the fixed part with 255 in one byte and 0xFFFFFF in three. The status 0
  // has to come back as 0 and not as absent, and 70000 no longer fits in two bytes.
  cases.push_back(unitCase("full search response",
                           buildSearchResponse(255, 0xFFFFFF, 12, 13, 0, 70000, referenceId, fullSearchResponseInfo()),
                           encodeSearchResponse, decodeSearchResponse, false));
  cases.push_back(unitCase("minimal search response",
                           buildSearchResponse(0, 0, 0, 0, -1, -1, nullptr, emptySearchResponseInfo()),
                           encodeSearchResponse, decodeSearchResponse, false));
  // Freed only after the last case is built; the units hold copies, so the cases returned do not
  // depend on it or on the local arrays.
  releaseAny(referenceId);
  return cases;
}

TEST(UnitRoundTrip, DecodeOfEncodeGivesTheUnitBack) {
  for (const UnitCase& c : allUnitCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.wire.has_value());
    c.expectDecodesBack(*c.wire);
    c.release();
  }
}

// Every cut fails, except, for a search request, the cut right after the
// counted part: such a request simply has no user information.
TEST(UnitRoundTrip, EveryCutOfAValidMessageFails) {
  for (const UnitCase& c : allUnitCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.wire.has_value());
    for (std::size_t length = 0; length < c.wire->size(); ++length) {
      ExactInput input(*c.wire, length);
      // For the client's search request this is the cut at 24. The bare request has no trailer, so
      // its counted size equals its full size and the loop ends before reaching it.
      const bool expected = c.trailerOptional && length == c.countedSize;
      EXPECT_EQ(c.decodes(input.begin(), input.end()), expected) << "cut at " << length;
    }
    c.release();
  }
}

// Each header takes 726 bytes: 10 for the id, 4 for the score, 5 for the length, 10 for the types
// and 693 for the headline, plus 4 of tag and length. Forty make 29040, close to the limit of
// 30000, so lengths of two and three bytes are nested here.
TEST(UnitRoundTrip, SearchResponseWithFortyHeadersNearTheBufferSize) {
  DocumentHeader** headers = nullptr;
  // Id, score and length depend on i, so a lost or swapped header is noticed even though the
  // headline letters repeat after 26.
  for (int i = 0; i < 40; ++i)
    headers = appendToList(
        headers, buildDocumentHeader(anyOf({1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(i)}), -1, 1000 - i, -1,
                                     100000 + i, -1, textList({"TEXT"}), nullptr, nullptr,
                                     textCopy(std::string(690, static_cast<char>('a' + i % 26))), nullptr));
  SearchResponse* response = buildSearchResponse(
      0, 40, 40, 0, -1, -1, nullptr,
      buildSearchResponseInfo(nullptr, headers, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeSearchResponse(response, p, s); });
  ASSERT_TRUE(wire.has_value());
  EXPECT_GT(wire->size(), 28500u);
  EXPECT_LT(wire->size(), static_cast<std::size_t>(kMessageRoom));
  SearchResponse* decoded = decodeAll<SearchResponse>(decodeSearchResponse, *wire);
  expectSame(decoded, response);
  releaseWithTrailer(decoded);
  releaseWithTrailer(response);
}

// --- fuzz seeds -------------------------------------------------------------

struct Seed {
  std::string target;
  std::string name;
  Bytes wire;
};

// Goes by words in the case name, so the order matters: "init response" also contains "response"
// and has to be tested first. Names without any of these words go to the search request target,
// and a new case needs a name that fits.
std::string seedTarget(const std::string& caseName) {
  if (caseName.find("init request") != std::string::npos)
    return "fuzz_initialize_request";
  if (caseName.find("init response") != std::string::npos)
    return "fuzz_initialize_response";
  if (caseName.find("response") != std::string::npos)
    return "fuzz_search_response";
  return "fuzz_search_request";
}

std::vector<Seed> fuzzSeeds() {
  // Seeds with no matching case in allUnitCases. The refusal carries result byte 02, which the
  // encoder samples do not produce.
  std::vector<Seed> seeds = {
      {"fuzz_initialize_request", "minimal", unhex(kMinimalInitRequestWire)},
      {"fuzz_initialize_response", "refusal", unhex("00 10 15 02 03 01 80 04 01 80 05 02 75 30 06 02 75 30 63 00")},
      {"fuzz_search_response", "counted_part_example",
       concat({unhex(kSearchResponseCountedWire), unhex(kEmptyInfoWire)})},
  };
  for (const UnitCase& c : allUnitCases()) {
    std::string name = c.name;
    // The name becomes a file name, so spaces are replaced. Two cases of one target with the same
    // name would overwrite each other's file.
    std::replace(name.begin(), name.end(), ' ', '_');
    // The bytes are copied into the seed, so the unit can be released right after. A case that
    // failed to encode gives an empty seed here; the round-trip tests report the failure.
    seeds.push_back({seedTarget(c.name), name, c.wire.value_or(Bytes{})});
    c.release();
  }
  return seeds;
}

// Writes the examples above as libFuzzer seeds. Run with
//   FERRET_FUZZ_SEED_DIR=tests/fuzz/corpus ferret_protocol_tests --gtest_filter='FuzzSeeds.*'
TEST(FuzzSeeds, WrittenWhenAsked) {
  // Without the variable the test is skipped, so a normal run writes nothing to disk.
  const char* directory = std::getenv("FERRET_FUZZ_SEED_DIR");
  if (directory == nullptr)
    GTEST_SKIP() << "FERRET_FUZZ_SEED_DIR not set";
  for (const Seed& seed : fuzzSeeds()) {
    const std::filesystem::path folder = std::filesystem::path(directory) / seed.target;
    // Existing folders are fine, so the seeds can be written again over an earlier set.
    std::filesystem::create_directories(folder);
    // Binary mode keeps a 0A byte from being turned into a line ending on platforms that translate
    // text, which would shift the bytes after it and break the lengths.
    std::ofstream out(folder / seed.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.wire.data()), static_cast<std::streamsize>(seed.wire.size()));
    ASSERT_TRUE(out.good()) << (folder / seed.name);
  }
}

}  // namespace
}  // namespace ferret
