/*
 * Runs retrieveDocument against a scripted server and judges each run by what is left behind: the
 * return value and collected errors, the requests the server received, and the contents of the
 * spool file. A test first queues replies with serve, then retrieves, then compares. Documents are
 * fetched in ranges of at most 27000 bytes, so sizes just over a multiple of that bring in a
 * further request and reply. The errors list builds up across retrievals, so tests that retrieve
 * repeatedly and check it clear it in between.
 */
#include "session/retrieval_operation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "base/settings.h"
#include "protocol/query_terms.h"
#include "session/document_chunks.h"
#include "session/message_framing.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "session/text_filters.h"
#include "tests/session/session_fixture.h"
#include "tests/session/wais_messages.h"

namespace ferret {
namespace {

using testing::afterInitialization;
using testing::documentTextMessage;
using testing::FakeConnection;
using testing::FakeServer;
using testing::noTextMessage;
using testing::patternBytes;
using testing::requestedRange;

// The id of the document the tests fetch.
const AnyBuffer& documentId() {
  // Both objects are static because the caller gets a reference, and the buffer behind it points
  // at bytes; locals would be gone once the function returned.
  static std::uint8_t bytes[] = {1, 2, 3};
  static const AnyBuffer id{3, bytes};
  return id;
}

// serve answers the retrieval requests; requests() gives the ones sent.
using RetrievalTest = testing::ServedSessionTest;

// One document size with the requests it must lead to. Ranges are half open: from is the first
// byte wanted and to is one past the last, so {27000, 27001} asks for a single byte.
struct ChunkCase {
  const char* name;
  std::int32_t size;
  std::vector<ChunkRange> ranges;
};

class ChunkRangeTest : public RetrievalTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkRangeTest, AsksForEachRangeAndWritesTheBytesInOrder) {
  const ChunkCase& c = GetParam();
  std::vector<std::string> replies;
  std::string document;
  // Each reply is as long as its range and is generated from the range's start offset, so the
  // joined replies are the document the spool file must hold.
  for (const ChunkRange& range : c.ranges) {
    const std::string bytes = patternBytes(static_cast<std::size_t>(range.to - range.from),
                                           static_cast<std::size_t>(range.from));
    document += bytes;
    replies.push_back(documentTextMessage(bytes));
  }
  serve(replies);
  // With the last argument 0 no headline line is written, so the spool file can be compared with
  // the bare document bytes.
  EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), c.size, "a picture", 0), 0);
  EXPECT_EQ(spoolContent(), document);
  EXPECT_TRUE(errors.empty());

  const std::vector<std::string> sent = requests();
  // This has to stop the test on a mismatch, because the loop below indexes ranges and replies by
  // the number of requests sent.
  ASSERT_EQ(sent.size(), c.ranges.size());
  std::vector<std::int16_t> expectedCalls;
  const auto chunks = static_cast<std::int32_t>(c.ranges.size());
  for (std::size_t k = 0; k < sent.size(); ++k) {
    const ChunkRange range = requestedRange(sent[k]);
    EXPECT_EQ(range.from, c.ranges[k].from) << "request " << k;
    EXPECT_EQ(range.to, c.ranges[k].to) << "request " << k;
    // Every exchange is told the whole document's chunk count.
    const std::int32_t blocks = blockCount(static_cast<std::int32_t>(replies[k].size()) - kTransportHeaderSize);
    // A reply of b blocks must report progress b times, each time with the total chunks * b. In a
    // three-chunk document a reply of 10 blocks would add ten calls with the value 30. The total
    // is worked out anew from each reply, so the short last chunk reports a smaller one.
    expectedCalls.insert(expectedCalls.end(), static_cast<std::size_t>(blocks),
                         static_cast<std::int16_t>(chunks * blocks));
  }
  // The closing -1 comes once per retrieval and not once per chunk. For the empty document it is
  // the only call.
  expectedCalls.push_back(-1);
  EXPECT_EQ(progress.calls, expectedCalls);
}

// The sizes sit on both sides of the chunk limit: 27000 still fits one request, 27001 needs a
// second one for a single byte, and 60000 gives two full chunks and a rest of 6000. Size 0 gives
// no range, so no request may be sent.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ChunkRangeTest,
    ::testing::Values(ChunkCase{"Exactly27000", 27000, {{0, 27000}}},
                      ChunkCase{"OneByteMore", 27001, {{0, 27000}, {27000, 27001}}},
                      ChunkCase{"TwoChunksAndARest", 2 * 27000 + 6000, {{0, 27000}, {27000, 54000}, {54000, 60000}}},
                      ChunkCase{"Empty", 0, {}}),
    [](const ::testing::TestParamInfo<ChunkCase>& p) { return std::string(p.param.name); });

TEST_F(RetrievalTest, EmptyTextDocumentHoldsOnlyTheHeadlineLine) {
  serve({});
  EXPECT_EQ(retrieveDocument(session, "TEXT", &documentId(), 0, "Cats", 1), 0);
  EXPECT_EQ(spoolContent(), "Headline: Cats\n");
  EXPECT_TRUE(requests().empty());
}

TEST_F(RetrievalTest, TextDocumentIsFilteredBehindItsHeadline) {
  // Traced through the expected text: the CR and the LF each become a line end, the first escape
  // sequence loses ESC and the parenthesis but leaves its B, the second one disappears together
  // with the x behind it, and the final control byte is dropped.
  const std::string bytes = "a\r\nb\x1b(B\x1b[1mxy\x01";
  serve({documentTextMessage(bytes)});
  EXPECT_EQ(retrieveDocument(session, "TEXT", &documentId(), static_cast<std::int32_t>(bytes.size()), "Cats", 1), 0);
  EXPECT_EQ(spoolContent(), "Headline: Cats\na\n\nbBy");
}

TEST_F(RetrievalTest, OtherTypesAreWrittenUnchangedWhateverTheTextFlag) {
  // The explicit length keeps the NUL and the byte after it, which a plain C string would lose.
  // Lower case "text" below is not taken for "TEXT": the headline still appears because the flag
  // is 1, but the bytes pass unfiltered.
  const std::string bytes = std::string("a\r\n\x1b(B\0\xff", 8);
  serve({documentTextMessage(bytes), documentTextMessage(bytes)});
  EXPECT_EQ(retrieveDocument(session, "text", &documentId(), 8, "Cats", 1), 0);
  EXPECT_EQ(spoolContent(), "Headline: Cats\n" + bytes);
  EXPECT_EQ(retrieveDocument(session, "PS", &documentId(), 8, "Cats", 0), 0);
  EXPECT_EQ(spoolContent(), bytes);  // every retrieval rewrites the file
}

TEST_F(RetrievalTest, RequestCarriesTheRetrievalValuesAndDefaultsTheTypeToText) {
  serve({documentTextMessage("xyz")});
  EXPECT_EQ(retrieveDocument(session, nullptr, &documentId(), 3, "Cats", 1), 0);
  const std::vector<std::string> sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  SearchRequest* request = testing::decodeRequest(sent[0]);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->smallSetUpperBound, 10);
  EXPECT_EQ(request->largeSetLowerBound, 16);
  EXPECT_EQ(request->mediumSetPresentNumber, 15);
  EXPECT_EQ(request->replaceIndicator, 1);
  EXPECT_STREQ(request->resultSetName, "FOO");
  ASSERT_NE(request->databaseNames, nullptr);
  EXPECT_STREQ(request->databaseNames[0], "db");
  EXPECT_EQ(request->databaseNames[1], nullptr);
  EXPECT_STREQ(request->queryType, "1");
  ASSERT_NE(request->elementSetNames, nullptr);
  EXPECT_STREQ(request->elementSetNames[0], " ");
  EXPECT_STREQ(request->elementSetNames[1], "Document Text");
  ASSERT_NE(request->referenceId, nullptr);
  ASSERT_EQ(request->referenceId->size, 1u);
  EXPECT_EQ(request->referenceId->bytes[0], '3');
  // In a retrieval request the user information is an encoded query, so it needs a second decoding
  // to reach the document references. That list is released separately from the request.
  DocumentReference** references = documentReferencesFromQuery(static_cast<AnyBuffer*>(request->userInformation));
  ASSERT_NE(references, nullptr);
  ASSERT_NE(references[0], nullptr);
  EXPECT_STREQ(references[0]->type, "TEXT");
  ASSERT_EQ(references[0]->documentId->size, 3u);
  EXPECT_EQ(std::memcmp(references[0]->documentId->bytes, documentId().bytes, 3), 0);
  releaseDocumentReferences(references);
  testing::releaseDecodedRequest(request);
}

// The first piece without text (none, or an empty one) ends the retrieval:
// no later range is asked for.
TEST_F(RetrievalTest, APieceWithoutTextEndsTheRetrievalThere) {
  for (const std::string& reply : {noTextMessage(), documentTextMessage("")}) {
    errors.clear();
    // A size of 54010 would take three requests. The second reply does hold text, so a retrieval
    // that wrongly went on would show up both in the spool file and in the request count.
    serve({reply, documentTextMessage(std::string(10, 'z'))});
    EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), 54010, "x", 0), -1);
    EXPECT_EQ(errors, std::vector<std::string>{kNoTextReturnedMessage});
    EXPECT_EQ(spoolContent(), "");
    EXPECT_EQ(requests().size(), 1u);
  }
}

// Sizes no document has are refused before anything is asked; the ranges
// asked for never pass the size.
TEST_F(RetrievalTest, DocumentSizesAreBounded) {
  // 2147483647 is the largest std::int32_t, so adding a chunk length to it would overflow. Size 0
  // is accepted and succeeds without a request, unlike the negative sizes.
  const struct {
    std::int32_t size;
    bool fetched;
  } cases[] = {{-100, false}, {-1, false}, {2147483647, false}, {kLargestDocumentSize + 1, false},
               {0, true}, {27001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    errors.clear();
    // The two replies match size 27001, one full chunk and one byte. The refused sizes must leave
    // both unused.
    serve({documentTextMessage(std::string(27000, 'a')), documentTextMessage("b")});
    const int result = retrieveDocument(session, "GIF", &documentId(), c.size, "x", 0);
    const auto sent = requests();
    if (c.fetched) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(sent.size(), static_cast<std::size_t>(chunkCount(c.size)));
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(result, -1);
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(errors, std::vector<std::string>{documentSizeRefusal(c.size)});
    }
  }
}

TEST_F(RetrievalTest, LastChunkWithoutTextFailsTheRetrieval) {
  // The first chunk arrives complete, yet the result is still -1: a document that lacks only its
  // last 10 bytes counts as failed.
  serve({documentTextMessage(std::string(27000, 'a')), testing::framed("garbage")});
  EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), 27010, "x", 0), -1);
  EXPECT_EQ(errors, std::vector<std::string>{kNoTextReturnedMessage});
}

TEST_F(RetrievalTest, AbortEndsTheRetrievalWithoutAskingTheRest) {
  serve({documentTextMessage(std::string(27000, 'a')), documentTextMessage(std::string(27000, 'b'))});
  // The third progress call falls within the first chunk's reply, so the second request is never
  // sent. The four calls are those three and the closing -1, and an abort adds no error message.
  progress.abortOnCall = 3;
  EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), 54000, "x", 0), -1);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(progress.calls.size(), 4u);
  EXPECT_EQ(progress.calls.back(), -1);  // the display is finished all the same
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(RetrievalTest, SpoolFileThatCannotBeCreatedIsReported) {
  serve({documentTextMessage("xyz")});
  // The parent directory does not exist, so creating the file fails. The empty request list shows
  // that the file is opened before the server is asked.
  const std::string path = (directory / "missing" / "wais.$$$").string();
  std::snprintf(spoolPath, kPathSettingCapacity, "%s", path.c_str());
  EXPECT_EQ(retrieveDocument(session, "TEXT", &documentId(), 3, "x", 1), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("No such file or directory"), std::string::npos) << errors[0];
  EXPECT_TRUE(requests().empty());
}

TEST_F(RetrievalTest, RequestThatDoesNotFitIsRefused) {
  serve({documentTextMessage("xyz")});
  // The id alone is large enough to overflow the request. hugeId only points into this vector,
  // which therefore has to outlive the call. The headline is already in the spool file when the
  // request is refused.
  std::vector<std::uint8_t> bytes(2950, 'i');
  const AnyBuffer hugeId{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
  EXPECT_EQ(retrieveDocument(session, "TEXT", &hugeId, 3, "x", 1), -1);
  EXPECT_EQ(errors, std::vector<std::string>{kRequestTooLongMessage});
  EXPECT_EQ(spoolContent(), "Headline: x\n");
  EXPECT_TRUE(requests().empty());
}

// The spool file is written over, not emptied first: whatever it held before,
// longer or shorter, and however the retrieval ends, it holds exactly what
// this retrieval wrote.
TEST_F(RetrievalTest, TheSpoolFileHoldsOnlyWhatThisRetrievalWrote) {
  const std::string chunk = patternBytes(27000);
  struct Case {
    const char* name;
    std::string before;  // empty: no file
    std::vector<std::string> replies;
    int result;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"longer file before", std::string(200000, 'o'), {documentTextMessage("xyz")}, 0, "Headline: x\nxyz"},
      {"shorter file before",
       "old",
       {documentTextMessage(chunk), documentTextMessage("zz")},
       0,
       "Headline: x\n" + chunk + "zz"},
      {"no file before", "", {documentTextMessage("xyz")}, 0, "Headline: x\nxyz"},
      {"failure after a chunk",
       std::string(200000, 'o'),
       {documentTextMessage(chunk), testing::framed("garbage")},
       -1,
       "Headline: x\n" + chunk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file first keeps one case's output from becoming the next case's starting
    // content, and makes "no file before" true.
    std::filesystem::remove(spoolPath);
    if (!c.before.empty())
      testing::writeFile(spoolPath, c.before);
    serve(c.replies);
    // One reply means the three bytes of "xyz"; two replies mean a full chunk and two more bytes,
    // 27002. The type "PS" with the flag 1 writes a headline but leaves the chunk bytes
    // unfiltered.
    const auto size = c.replies.size() == 1 ? 3 : 27002;
    EXPECT_EQ(retrieveDocument(session, "PS", &documentId(), size, "x", 1), c.result);
    EXPECT_EQ(spoolContent(), c.after);
    closeConnection(session);
    errors.clear();
  }
}

// A spool file that cannot take the text fails the retrieval with the file's
// name and the system's reason, and nothing more is asked; a device that
// takes everything (no length to cut) is no failure.
TEST_F(RetrievalTest, ASpoolFileThatCannotBeWrittenFailsTheRetrieval) {
  // On Linux, /dev/full can be opened but fails writes with "no space left", which gives a write
  // error without filling a disk.
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full here";
  serve({documentTextMessage("abc"), documentTextMessage("def")});
  std::snprintf(spoolPath, kPathSettingCapacity, "%s", "/dev/full");
  // Size 27003 needs two chunks, but only one request may go out. The first reply is just three
  // bytes, few enough to wait in an output buffer, so the write error has to surface before the
  // next chunk is requested.
  EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), 27003, "x", 0), -1);
  EXPECT_EQ(errors,
            std::vector<std::string>{std::string(kSpoolWriteFailedMessage) + "\n/dev/full:\nNo space left on device"});
  EXPECT_EQ(requests().size(), 1u);

  errors.clear();
  serve({documentTextMessage("abc")});
  std::snprintf(spoolPath, kPathSettingCapacity, "%s", "/dev/null");
  EXPECT_EQ(retrieveDocument(session, "TEXT", &documentId(), 3, "x", 1), 0);
  EXPECT_TRUE(errors.empty());
}

// A server that closes the connection after each answer: every next chunk is
// asked again on a new connection with the same bytes, without a message.
TEST_F(RetrievalTest, AServerThatClosesBetweenChunksIsAskedAgainSilently) {
  const std::string first = patternBytes(27000);
  const std::string second = patternBytes(5, 27000);
  // The reply is captured by value because the script runs later, when the argument no longer
  // exists.
  auto answersOnce = [](std::string reply) {
    return afterInitialization([reply](FakeConnection& c) {
      if (c.readMessage())
        c.send(reply);
      c.halfClose();
      c.readMessage();  // a request sent before the close was seen is never answered
    });
  };
  FakeServer server({answersOnce(documentTextMessage(first)), answersOnce(documentTextMessage(second))});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  EXPECT_EQ(retrieveDocument(session, "GIF", &documentId(), 27005, "x", 0), 0);
  EXPECT_EQ(spoolContent(), first + second);
  EXPECT_TRUE(errors.empty());
  // The second script ends by waiting for another message, so the session has to close before the
  // test waits for the server; otherwise each would wait for the other.
  closeConnection(session);
  server.waitUntilDone();
  const auto received = server.received();
  // Two connections are expected. The second carries exactly two messages, its initialization and
  // the repeated request; the first may hold a third one, depending on when the client notices the
  // close.
  ASSERT_EQ(received.size(), 2u);
  ASSERT_EQ(received[1].size(), 2u);
  EXPECT_EQ(requestedRange(received[1][1]).from, 27000);
  if (received[0].size() == 3) {  // the second chunk's request went out before the close was seen
    EXPECT_EQ(received[0][2], received[1][1]);
  }
}

}  // namespace
}  // namespace ferret
