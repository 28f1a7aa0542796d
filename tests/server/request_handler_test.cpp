/*
 * Feeds encoded requests straight into a RequestHandler over a small indexed corpus and checks the
 * decoded answers, without any network. The fixture writes the files, builds the index and only
 * then creates the handler, which works on the corpus's searcher. Most requests pass through
 * answer(), which checks the size of the body and keeps the summary in last_. The connection's
 * limits stay in limits_ from one request to the next, so an initialization affects the answers
 * that follow it in the same test.
 */
#include "server/answer/request_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "server/index/catalogue_document.h"
#include "tests/server/indexed_corpus.h"
#include "tests/server/protocol_messages.h"

namespace ferret {
namespace {

using namespace ferret::testing;

// More text than one response can carry. The line numbers make the pieces differ, so a chunk read
// from the wrong offset does not compare equal.
std::string bigText() {
  std::string text;
  for (int line = 0; text.size() < 70000; ++line)
    text += "Line " + std::to_string(line) + " of the long chronicle of the river valley.\n";
  return text;
}

class RequestHandlerTest : public ::testing::Test {
 protected:
  // The texts are chosen for the searches below: kitten.txt shares purr, whiskers and twitch with
  // purr.txt but has no cats in it, and zebra occurs nowhere.
  void SetUp() override {
    TempCorpus& files = corpus_.files();
    files.write("otter.txt", "Otters of the river\nThe otter swims and the otter eats fish.\n");
    files.write("badger.txt", "Badgers\nThe badger digs a sett under the oak.\n");
    files.write("fish.txt", "River fish\nTrout and salmon swim up the river to spawn.\n");
    files.write("purr.txt", "Cats\nA cat will purr; whiskers twitch; kittens purr too.\n");
    files.write("kitten.txt", "Kittens\nThe kitten's whiskers twitch and it will purr, purr, purr.\n");
    files.write("cats-dogs.txt", "Cats and dogs\nCats chase dogs and dogs chase cars.\n");
    files.write("chronicle.txt", big_);
    // The length of 9 keeps the zero byte and the two after it, which a plain literal would lose.
    files.write("logo.gif", std::string("GIF89a\0\1\2", 9));
    // This must stop the setup on failure, since the next line uses the searcher that the update
    // opens.
    ASSERT_TRUE(corpus_.update());
    handler_.emplace(corpus_.searcher());
  }

  // An initialization may change limits_ during the call, so its own answer is already measured
  // against the new limit. The summary is kept before any check, for tests that look at last_.
  Bytes answer(const Bytes& request, bool refuse = false) {
    const HandledRequest handled = handler_->handle(request, limits_, refuse);
    last_ = handled.summary;
    EXPECT_TRUE(handled.body) << "every request here gets an answer";
    if (handled.body) {
      EXPECT_LE(handled.body->size(), static_cast<std::size_t>(limits_.maximumResponseBody));
    }
    return handled.body.value_or(Bytes{});
  }

  DecodedSearchResponse search(const std::string& words, const std::vector<std::string>& relevant = {},
                               std::int32_t maximum = 40, const std::string& database = "animals") {
    return decodeSearch(answer(searchRequestBytes(database, words, relevant, maximum)));
  }

  // The header list ends with a null pointer. A response without user information or without
  // headers gives an empty list instead of a crash.
  std::vector<std::string> headerIds(const SearchResponse& response) {
    std::vector<std::string> ids;
    if (response.userInformation != nullptr && response.userInformation->headers != nullptr)
      for (DocumentHeader** header = response.userInformation->headers; *header != nullptr; ++header)
        ids.push_back(idText((*header)->documentId));
    return ids;
  }

  /// The text of a retrieval, or the first diagnostic's text prefixed with "!".
  std::string retrieve(const std::string& id, std::int32_t from, std::int32_t to, std::int32_t chunk = kByteRange) {
    const auto response = decodeSearch(answer(retrievalRequestBytes("animals", id, from, to, chunk)));
    if (!response || response->userInformation == nullptr)
      return "!undecodable";
    const SearchResponseInfo& info = *response->userInformation;
    // Diagnostics are looked at first, so a refusal is never taken for an empty text.
    if (info.diagnostics != nullptr)
      return std::string("!") + (info.diagnostics[0]->text ? info.diagnostics[0]->text : "");
    if (info.texts == nullptr || info.texts[0]->documentText == nullptr)
      return "!no text";
    // The answer must name the document that was asked for, not merely carry some text.
    EXPECT_EQ(idText(info.texts[0]->documentId), id);
    return idText(info.texts[0]->documentText);
  }

  const std::string big_ = bigText();
  IndexedCorpus corpus_;
  // Empty until SetUp has built the index. Being declared after corpus_, it is destroyed before
  // it, so the handler does not outlive the searcher it uses.
  std::optional<RequestHandler> handler_;
  ConnectionLimits limits_;
  RequestSummary last_;
};

TEST_F(RequestHandlerTest, InitializationAcceptsAndSetsTheLimit) {
  const auto response = decodeInitialize(answer(initializeRequestBytes(30000, 30000)));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, 1);
  // Both sizes asked for are 30000, and the server answers with its own maximum.
  EXPECT_EQ(response->maximumRecordSize, kMaxResponseBody);
  EXPECT_NE(response->userInformation, nullptr);
  EXPECT_EQ(limits_.maximumResponseBody, kMaxResponseBody);
  EXPECT_EQ(last_.kind, RequestKind::kInitialize);

  // The smaller of the two sizes wins, whichever field holds it: 2000 preferred with 30000 allowed
  // gives 2000, and 30000 preferred with 1500 allowed gives 1500.
  decodeInitialize(answer(initializeRequestBytes(2000, 30000)));
  EXPECT_EQ(limits_.maximumResponseBody, 2000);
  decodeInitialize(answer(initializeRequestBytes(30000, 1500)));
  EXPECT_EQ(limits_.maximumResponseBody, 1500);
}

TEST_F(RequestHandlerTest, RefusedInitializationHasResultZero) {
  // A refusal is still a complete initialize response that the client can decode; the result of 0
  // instead of 1 is what tells it.
  const auto response = decodeInitialize(answer(initializeRequestBytes(), true));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, 0);
}

TEST_F(RequestHandlerTest, SearchListsMatchingDocumentsBestFirst) {
  const auto response = search("otter river");
  ASSERT_TRUE(response);
  const std::vector<std::string> ids = headerIds(*response);
  // The otter, fish and chronicle files contain river, so at least three documents match.
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], "otter.txt");
  EXPECT_EQ(response->numberOfRecordsReturned, static_cast<std::int32_t>(ids.size()));
  const DocumentHeader& top = *response->userInformation->headers[0];
  // The first line has 20 bytes with its line end and the second 41, which makes 61.
  EXPECT_EQ(top.documentLength, 61);
  EXPECT_STREQ(top.headline, "Otters of the river");
  ASSERT_NE(top.types, nullptr);
  EXPECT_STREQ(top.types[0], "TEXT");
  EXPECT_EQ(top.types[1], nullptr);
  // Starting from the highest score bounds the first header too; after that no score may exceed
  // the one before it. Matches score at least 1, while the catalogue offered for an empty result
  // has 0.
  std::int32_t previous = kMaximumScore;
  for (DocumentHeader** header = response->userInformation->headers; *header != nullptr; ++header) {
    EXPECT_GE((*header)->score, 1);
    EXPECT_LE((*header)->score, previous);
    previous = (*header)->score;
  }
  EXPECT_EQ(last_.kind, RequestKind::kSearch);
  EXPECT_EQ(last_.database, "animals");
  EXPECT_EQ(last_.words, "otter river");
  EXPECT_EQ(last_.documents, static_cast<std::int32_t>(ids.size()));
}

TEST_F(RequestHandlerTest, SearchHonoursTheMaximumNumberOfDocuments) {
  const auto all = search("the", {}, 40);
  ASSERT_TRUE(all);
  const std::vector<std::string> allIds = headerIds(*all);
  // More than two matches are needed for the cut to two to show, and for the range of two taken
  // below to exist.
  ASSERT_GT(allIds.size(), 2u);
  const auto two = search("the", {}, 2);
  ASSERT_TRUE(two);
  // The shorter list must be the head of the longer one: the maximum cuts the ranking and does not
  // change it.
  EXPECT_EQ(headerIds(*two), std::vector<std::string>(allIds.begin(), allIds.begin() + 2));
  EXPECT_EQ(two->numberOfRecordsReturned, 2);
}

TEST_F(RequestHandlerTest, RelevantDocumentsSentWithASearchBringRelatedOnes) {
  const auto plain = search("cats");
  ASSERT_TRUE(plain);
  const auto plainIds = headerIds(*plain);
  // The plain search has to miss kitten.txt, or finding it later would prove nothing about the
  // relevant document.
  EXPECT_EQ(std::count(plainIds.begin(), plainIds.end(), "kitten.txt"), 0);

  const auto fed = search("cats", {"purr.txt"});
  ASSERT_TRUE(fed);
  const auto ids = headerIds(*fed);
  const auto kitten = std::find(ids.begin(), ids.end(), "kitten.txt");
  const auto dogs = std::find(ids.begin(), ids.end(), "cats-dogs.txt");
  ASSERT_NE(kitten, ids.end());
  ASSERT_NE(dogs, ids.end());
  // The positions are compared, so the smaller is the better rank. The words taken from purr.txt
  // lift kitten.txt above a file that contains the searched word itself.
  EXPECT_LT(kitten, dogs);
}

TEST_F(RequestHandlerTest, NoMatchAnswersWithTheCatalogue) {
  const auto response = search("zebra");
  ASSERT_TRUE(response);
  ASSERT_EQ(headerIds(*response), std::vector<std::string>{std::string(kCatalogueId)});
  const DocumentHeader& header = *response->userInformation->headers[0];
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(std::string(header.headline).rfind("Search produced no result. Here's the Catalog", 0), 0u);
  EXPECT_EQ(header.score, 0);
  // The announced length must be exact, because a client uses it as the end of the range it then
  // asks for, as the retrieval below does.
  EXPECT_EQ(header.documentLength, static_cast<std::int32_t>(corpus_.database().catalogue().size()));
  EXPECT_EQ(response->numberOfRecordsReturned, 1);

  const std::string catalogue = retrieve(std::string(kCatalogueId), 0, header.documentLength);
  EXPECT_EQ(catalogue, corpus_.database().catalogue());
  EXPECT_NE(catalogue.find("otter.txt\n    Otters of the river (TEXT, 61 bytes)"), std::string::npos);
}

TEST_F(RequestHandlerTest, UnknownDatabaseGetsADiagnostic) {
  const auto response = search("otter", {}, 40, "nosuch");
  ASSERT_TRUE(response);
  ASSERT_NE(response->userInformation->diagnostics, nullptr);
  EXPECT_STREQ(response->userInformation->diagnostics[0]->text, "Unknown database: nosuch");
  // A diagnostic replaces the list of headers: the pointer is null, not an empty list.
  EXPECT_EQ(response->userInformation->headers, nullptr);
  EXPECT_EQ(response->numberOfRecordsReturned, 0);
}

TEST_F(RequestHandlerTest, RetrievalReturnsExactlyTheAskedBytes) {
  EXPECT_EQ(retrieve("otter.txt", 0, 6), "Otters");
  // The end is exclusive. The first line fills bytes 0 to 19, so the second starts at 20, and the
  // nine bytes of its first two words end before 29.
  EXPECT_EQ(retrieve("otter.txt", 20, 29), "The otter");
  EXPECT_EQ(retrieve("otter.txt", 50, 1000), "eats fish.\n");  // clamped to the end
  EXPECT_EQ(retrieve("otter.txt", 1000, 2000), "");           // past the end
  EXPECT_EQ(retrieve("otter.txt", 10, 5), "");                // end before start
  EXPECT_EQ(retrieve("logo.gif", 0, 9), std::string("GIF89a\0\1\2", 9));
  // The summary is that of the last retrieval, the one of logo.gif.
  EXPECT_EQ(last_.kind, RequestKind::kRetrieval);
  EXPECT_EQ(last_.words, "logo.gif");
  EXPECT_EQ(last_.detail, "bytes 0-9");
}

TEST_F(RequestHandlerTest, ALargeDocumentArrivesWholeInChunks) {
  constexpr std::int32_t kChunk = 27000;
  const auto size = static_cast<std::int32_t>(big_.size());
  std::string assembled;
  // The text is a little over 70000 bytes, so it takes three requests, from 0, 27000 and 54000,
  // the last one cut to the end of the document.
  for (std::int32_t from = 0; from < size; from += kChunk)
    assembled += retrieve("chronicle.txt", from, std::min(from + kChunk, size));
  EXPECT_EQ(assembled, big_);
}

TEST_F(RequestHandlerTest, WholeDocumentReferenceIsCutToTheLimit) {
  // The range of 0 to 0 does not count for a whole document; as a byte range it would be empty.
  const std::string text = retrieve("chronicle.txt", 0, 0, kWholeDocument);
  ASSERT_FALSE(text.empty());
  EXPECT_LT(text.size(), static_cast<std::size_t>(kMaxResponseBody));
  // The text must come close to the limit, leaving less than 200 bytes for the rest of the
  // response, so an answer cut far too short fails as well.
  EXPECT_GT(text.size(), static_cast<std::size_t>(kMaxResponseBody - 200));
  EXPECT_EQ(text, big_.substr(0, text.size()));
  EXPECT_EQ(retrieve("otter.txt", 0, 0, kWholeDocument).size(), 61u);
}

TEST_F(RequestHandlerTest, UnknownDocumentAndUnsupportedChunksGetDiagnostics) {
  EXPECT_EQ(retrieve("no/such.txt", 0, 10), "!Unknown document: no/such.txt");
  // An id that climbs out of the directory gets the same answer as any other id that is not in the
  // index.
  EXPECT_EQ(retrieve("../otter.txt", 0, 10), "!Unknown document: ../otter.txt");
  EXPECT_EQ(retrieve("otter.txt", 0, 10, kLineRange), "!Unsupported chunk type: 2");
}

TEST_F(RequestHandlerTest, ADocumentThatIsNoLongerAsIndexedCannotBeRead) {
  const std::filesystem::path root = corpus_.files().root();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::int32_t from, to;
  };
  // The truncated file keeps 30000 bytes, so the range from 27000 is partly still there and must
  // be refused all the same.
  const std::vector<Case> cases = {
      {"truncated", [&] { std::filesystem::resize_file(root / "chronicle.txt", 30000); }, 27000, 54000},
      {"changed, same size",
       [&] {
         // Just the 61 bytes that were indexed, so the size gives nothing away and the
         // modification time has to.
         corpus_.files().write("otter.txt", std::string(61, 'x'));
         // The time is moved on by five seconds because a rewrite soon after indexing could
         // otherwise carry a time too close to the old one to tell apart.
         std::filesystem::last_write_time(root / "otter.txt",
                                          std::filesystem::last_write_time(root / "otter.txt") + std::chrono::seconds(5));
       },
       0, 6},
      {"gone", [&] { std::filesystem::remove(root / "badger.txt"); }, 0, 7},
      {"replaced by a FIFO",  // would block the server in open() if it were opened for reading
       [&] {
         std::filesystem::remove(root / "fish.txt");
         ASSERT_EQ(::mkfifo((root / "fish.txt").c_str(), 0600), 0);
       },
       0, 10},
  };
  // Matched to the cases by position, so both lists have to be kept in the same order.
  const std::vector<std::string> ids = {"chronicle.txt", "otter.txt", "badger.txt", "fish.txt"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The index is not updated after a change, so the handler still holds the old record and has
    // to notice the difference when it reads.
    cases[i].change();
    EXPECT_EQ(retrieve(ids[i], cases[i].from, cases[i].to), "!Cannot read document: " + ids[i]) << cases[i].what;
    EXPECT_EQ(last_.diagnostic, "Cannot read document: " + ids[i]) << cases[i].what;
  }
  // Not even the part of the truncated file that is still there: it is another version now.
  EXPECT_EQ(retrieve("chronicle.txt", 0, 6), "!Cannot read document: chronicle.txt");
  EXPECT_EQ(retrieve("purr.txt", 0, 4), "Cats");
  // The catalogue is not one of the files on disk and can still be retrieved after the changes.
  EXPECT_EQ(retrieve(std::string(kCatalogueId), 0, 7), "Catalog");
}

TEST_F(RequestHandlerTest, ResponsesStayWithinASmallAnnouncedLimit) {
  // The limit stays at 600 for the rest of the test, because limits_ belongs to the fixture.
  decodeInitialize(answer(initializeRequestBytes(600, 30000)));
  ASSERT_EQ(limits_.maximumResponseBody, 600);
  // answer() checks every body against the limit.
  const auto many = search("the", {}, 100);
  ASSERT_TRUE(many);
  const auto count = headerIds(*many).size();
  EXPECT_GT(count, 0u);
  EXPECT_LT(count, 7u);
  // The number announced must agree with the headers that are really in the response.
  EXPECT_EQ(many->numberOfRecordsReturned, static_cast<std::int32_t>(count));

  const std::string text = retrieve("chronicle.txt", 0, 27000);
  // Most of the 600 bytes must go to the text, so an almost empty answer would not pass.
  EXPECT_GT(text.size(), 400u);
  EXPECT_EQ(text, big_.substr(0, text.size()));
}

TEST_F(RequestHandlerTest, GarbageGetsAMalformedRequestDiagnostic) {
  const Bytes junk = {0x00, 0x05, 0x63, 0x01, 0x02, 0x03, 0x04};
  // A request that cannot be understood is answered in the form of a search response, so a client
  // can read the diagnostic in the usual way.
  const auto response = decodeSearch(answer(junk));
  ASSERT_TRUE(response);
  ASSERT_NE(response->userInformation->diagnostics, nullptr);
  // Just the beginning is compared, so the message may go on with details.
  EXPECT_EQ(std::string(response->userInformation->diagnostics[0]->text).rfind("Malformed request", 0), 0u);
  EXPECT_EQ(last_.kind, RequestKind::kMalformed);
  // An empty request must also get an answer that can be decoded.
  EXPECT_TRUE(decodeSearch(answer(Bytes{})));
}

TEST_F(RequestHandlerTest, EveryTruncationOfARequestIsHandled) {
  for (const Bytes& whole : {initializeRequestBytes(), searchRequestBytes("animals", "otter", {"otter.txt"}),
                             retrievalRequestBytes("animals", "otter.txt", 0, 27000)}) {
    // The lengths run from nothing to one byte short, so the complete request itself is not sent.
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      // New limits for each piece, so no outcome depends on the pieces tried before it.
      ConnectionLimits limits;
      const HandledRequest handled = handler_->handle(cut, limits);
      ASSERT_TRUE(handled.body) << "length " << length;
      // The pieces of an initialization are decoded as search responses too, since that is the
      // form of the answer to a malformed request.
      EXPECT_TRUE(decodeSearch(*handled.body)) << "length " << length;
    }
  }
}

}  // namespace
}  // namespace ferret
