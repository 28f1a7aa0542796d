/*
 * Runs searchSource against a scripted server and checks the request that goes out, the decoded
 * response that comes back and the way failures are reported. A failed search returns null;
 * whether a message is added depends on the cause, since a broken connection or an oversized
 * request reports one while a complete but undecodable response does not. Tests release the
 * responses they get and the document references they build.
 */
#include "session/search_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "transport/transport_header.h"
#include "tests/session/session_fixture.h"
#include "tests/session/wais_messages.h"
#include "transport/transport_header.h"

namespace ferret {
namespace {

using testing::FakeServer;
using testing::searchResponseMessage;

// Answers the initialization, then the next request with bytes, and closes.
testing::ConnectionScript afterInitializationSending(const std::string& bytes) {
  // The bytes are copied into the script, which runs after this function has returned. Nothing is
  // sent if no request arrives, and the connection ends when the script does.
  return testing::afterInitialization([bytes](testing::FakeConnection& c) {
    if (c.readMessage())
      c.send(bytes);
  });
}

// Adds a builder for relevant documents to the served session. The caller owns the reference it
// returns and gives it back with releaseDocumentReference, also after passing it to a search.
class SearchTest : public testing::ServedSessionTest {
 protected:
  // A relevant document of chunk type 0 with an id of idSize bytes.
  static DocumentReference* reference(std::size_t idSize, char fill) {
    auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(idSize));
    std::fill(bytes, bytes + idSize, static_cast<std::uint8_t>(fill));
    return buildDocumentReference(buildAny(static_cast<std::uint32_t>(idSize), bytes), duplicateString("TEXT"),
                                  kWholeDocument, 0, 0);
  }
};

TEST_F(SearchTest, RequestCarriesTheWordsTheDatabaseAndTheMaximum) {
  serve({searchResponseMessage(0, {})});
  session.setQueryText("cats dogs");
  SearchResponse* response = searchSource(session, 40, 0, nullptr);
  ASSERT_NE(response, nullptr);
  releaseSearchResult(response);
  const std::vector<std::string> sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  SearchRequest* request = testing::decodeRequest(sent[0]);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->smallSetUpperBound, 30);
  EXPECT_EQ(request->largeSetLowerBound, 5000);
  EXPECT_EQ(request->mediumSetPresentNumber, 30);
  EXPECT_EQ(request->replaceIndicator, 1);
  EXPECT_STREQ(request->resultSetName, "");
  EXPECT_STREQ(request->databaseNames[0], "db");
  EXPECT_STREQ(request->queryType, "3");
  EXPECT_EQ(request->elementSetNames, nullptr);
  EXPECT_EQ(request->referenceId, nullptr);
  // In a search request, query type "3", the user information is a decoded SearchInfo and not an
  // encoded buffer as in a retrieval. The caller's maximum of 40 travels here, while the set
  // bounds checked above keep their own values.
  const auto* info = static_cast<SearchInfo*>(request->userInformation);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->questionWords, "cats dogs");
  EXPECT_EQ(info->references, nullptr);
  EXPECT_EQ(info->number, 1);
  EXPECT_EQ(info->firstText, nullptr);
  EXPECT_EQ(info->secondText, nullptr);
  EXPECT_EQ(info->maximumDocuments, 40);
  testing::releaseDecodedRequest(request);
}

TEST_F(SearchTest, RelevantDocumentsTravelOnlyWhenCounted) {
  serve({searchResponseMessage(0, {}), searchResponseMessage(0, {})});
  // The same null-terminated list goes into both searches and only the count differs. With a count
  // of 0 the list is ignored although it is not null.
  DocumentReference* list[] = {reference(3, 'a'), reference(4, 'b'), nullptr};
  releaseSearchResult(searchSource(session, 40, 0, list));
  releaseSearchResult(searchSource(session, 40, 2, list));
  const std::vector<std::string> sent = requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(testing::requestReferenceCount(sent[0]), 0);
  EXPECT_EQ(testing::requestReferenceCount(sent[1]), 2);
  releaseDocumentReference(list[0]);  // the list stays the caller's
  releaseDocumentReference(list[1]);
}

TEST_F(SearchTest, RequestThatDoesNotFitFailsTheSearch) {
  serve({searchResponseMessage(0, {})});
  // Two ids of 1500 bytes make 3000 bytes of ids alone, too much for one request.
  DocumentReference* list[] = {reference(1500, 'a'), reference(1500, 'b'), nullptr};
  // Any non-null pointer will do to show the reset. It does not point at a response, so
  // searchSource must overwrite it without reading or releasing it.
  session.lastSearchResponse = reinterpret_cast<SearchResponse*>(list);  // must be replaced by null
  EXPECT_EQ(searchSource(session, 40, 2, list), nullptr);
  EXPECT_EQ(session.lastSearchResponse, nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{kSearchFailedMessage});
  EXPECT_TRUE(requests().empty());
  releaseDocumentReference(list[0]);
  releaseDocumentReference(list[1]);
}

// The literal starts with a NUL, so without its explicit length of 18 the string would be empty.
// The message arrives complete, so the connection is not at fault and null is the only sign of
// failure.
TEST_F(SearchTest, UndecodableResponseFailsWithoutAMessage) {
  // A response whose trailer holds an unknown result record (tag 156).
  serve({testing::framed(std::string("\x00\x0b\x17\x01\x00\x00\x05\x00\x00\x05\x00\x00\x00\x63\x03\x81\x1c\x00", 18))});
  EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
  EXPECT_EQ(session.lastSearchResponse, nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SearchTest, ResponseIsDecodedWithinTheLengthItsHeaderAnnounced) {
  // The whole response arrives, but its header counts one byte less: the
  // decoder must not read the last byte.
  const std::string whole = searchResponseMessage(1, {{"d1", 10, 5, "TEXT", "cats"}});
  // The body is cut from its header so that a new header, announcing one byte less, can be put
  // before the unchanged bytes.
  const std::string body = whole.substr(kTransportHeaderSize);
  serve({testing::headerFor(static_cast<long>(body.size() - 1)) + body});
  EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SearchTest, ResponseCutAnywhereFailsTheSearch) {
  // The server closes after the first length bytes of its answer, on both
  // attempts; every cut, in the header or in the body, is a failed search.
  const std::string whole = searchResponseMessage(1, {{"d1", 10, 5, "TEXT", "cats"}});
  std::vector<testing::ConnectionScript> scripts;
  // Each length gets two equal scripts, one for the first attempt and one for the repeat, so a cut
  // at 5 uses scripts 10 and 11. Length 0 sends nothing, and the loop stops before the whole
  // message, which would succeed.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const auto cut = afterInitializationSending(whole.substr(0, length));
    scripts.push_back(cut);
    scripts.push_back(cut);
  }
  FakeServer server(scripts);
  target(server);
  // The cuts must run in the order the scripts were queued. A search that used one connection or
  // three would shift the later cuts away from their scripts.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    errors.clear();
    ASSERT_EQ(openConnection(session), 0) << "cut at " << length;
    EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr) << "cut at " << length;
    // This must stop the test when no message was reported, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Connection Failed") << "cut at " << length;
  }
}

TEST_F(SearchTest, ResponseCarriesHeadersAndDiagnostics) {
  serve({searchResponseMessage(2, {{"d1", 1000, 5120, "TEXT", "cats"}, {"d2", 12, 7, nullptr, "dogs"}},
                               {"Database busy"})});
  SearchResponse* response = searchSource(session, 40, 0, nullptr);
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->numberOfRecordsReturned, 2);
  const SearchResponseInfo* info = response->userInformation;
  ASSERT_NE(info, nullptr);
  // The lengths are asserted before the lists are indexed. The second document was sent without a
  // type, which decodes to a null type list, and the diagnostic has a list of its own and does not
  // count among the two headers.
  ASSERT_EQ(listLength(info->headers), 2u);
  EXPECT_EQ(info->headers[0]->score, 1000);
  EXPECT_EQ(info->headers[0]->documentLength, 5120);
  EXPECT_EQ(info->headers[1]->types, nullptr);
  ASSERT_EQ(listLength(info->diagnostics), 1u);
  EXPECT_STREQ(info->diagnostics[0]->text, "Database busy");
  releaseSearchResult(response);
  // Releasing null must do nothing; the failed searches above return null, so callers may pass a
  // result on unchecked.
  releaseSearchResult(nullptr);
}

}  // namespace
}  // namespace ferret
