/*
 * Runs whole questions against fake servers on this machine and checks the merged results, the
 * messages shown and the requests received. A test registers its servers in the catalogue, selects
 * sources by name, and calls run, which refreshes the question and hands it to runQuestion. Tests
 * use limits of 1 and 1 for a serial run and 32 and 8 for a concurrent one, and both must give the
 * same merge. The last tests drive SearchRun, mergeResults and resultLine on their own.
 */
#include "question/run_question.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/wais_info_records.h"
#include "session/message_exchange.h"
#include "session/network_wait_limit.h"
#include "session/search_run.h"
#include "session/session_connection.h"
#include "sources/source_catalogue.h"
#include "tests/question/question_fixture.h"
#include "tests/session/wais_messages.h"
#include "tests/support/error_box_recorder.h"

namespace ferret {
namespace {

using testing::FakeServer;
using testing::HeaderValues;
using testing::searchResponseMessage;

// What one relevance-feedback reference of a received search request holds.
struct SentReference {
  std::string id;
  std::string type;
  std::int32_t chunkType;
  bool operator==(const SentReference&) const = default;
};

// The references and maximum documents of a framed search request.
struct SentSearch {
  std::vector<SentReference> references;
  std::int32_t maximum = -1;
};

// A message that cannot be decoded gives no references and a maximum of -1, so comparisons with
// real values fail. The decoded request is released on both paths.
SentSearch sentSearch(const std::string& message) {
  SentSearch sent;
  SearchRequest* request = testing::decodeRequest(message);
  if (request == nullptr || request->userInformation == nullptr) {
    testing::releaseDecodedRequest(request);
    return sent;
  }
  const auto* info = static_cast<const SearchInfo*>(request->userInformation);
  sent.maximum = info->maximumDocuments;
  forEachInList(info->references, [&](const DocumentReference* r) {
    // The id is copied with its length, as it is not a terminated string, and the copies are made
    // before the request is released.
    sent.references.push_back({std::string(reinterpret_cast<const char*>(r->documentId->bytes), r->documentId->size),
                               r->type != nullptr ? r->type : "", r->chunkType});
  });
  testing::releaseDecodedRequest(request);
  return sent;
}

class RunQuestionTest : public testing::QuestionTest {
 protected:
  // A catalogue entry named name for database, served by a fake server that
  // answers one search with reply.
  FakeServer& source(const std::string& name, const std::string& database, const std::string& reply) {
    // The server starts first, because the catalogue needs its port. The vector holds pointers, so
    // a reference returned here stays valid when later servers are added.
    servers_.push_back(std::make_unique<FakeServer>(std::vector{testing::answering({reply})}));
    catalogue(name, database, servers_.back()->portText());
    return *servers_.back();
  }
  // The search requests a server received (the initialization left out).
  std::vector<std::string> searches(FakeServer& server) {
    // The session may still hold its connection after a run; closing it lets the server finish, so
    // the wait below can end.
    closeConnection(session);
    server.waitUntilDone();
    std::vector<std::string> found;
    // The first message on a connection is the initialization and is skipped. A connection that
    // received nothing has no first message to skip.
    for (const auto& connection : server.received())
      found.insert(found.end(), connection.begin() + (connection.empty() ? 0 : 1), connection.end());
    return found;
  }
  void run() {
    // The tests add sources to the catalogue after SetUp has built the question, so its list has
    // to be brought up to date before the run.
    data->refreshAvailable();
    runQuestion(session, *data, view);
  }

 private:
  std::vector<std::unique_ptr<FakeServer>> servers_;
};

TEST_F(RunQuestionTest, MergesSourcesByScoreLaterFirstAmongEqualScores) {
  source("A", "dbA",
         searchResponseMessage(2, {{"a1", 500, 1200, "TEXT", "alpha one"}, {"a2", 300, 40000, "GIF", "alpha two"}}));
  source("B", "dbB",
         searchResponseMessage(3, {{"b1", 500, 10, nullptr, "beta one"},
                                   {"b2", 300, 20, "TEXT", "beta two"},
                                   {"b3", 300, 30, "WSRC", "beta three"}}));
  // The order given here has no effect: the selection is sorted, so A is searched before B.
  select({"B", "A"});
  data->setQuery("cats");
  run();

  // Lines are merged source by source, and a later line goes ahead of earlier ones with its score.
  // At 500 beta one therefore precedes alpha one; at 300 the order is beta three, beta two, alpha
  // two.
  EXPECT_EQ(data->resultLines.items(),
            (std::vector<std::string>{" 500 beta one", " 500 alpha one", " 300 beta three", " 300 beta two",
                                      " 300 alpha two"}));
  ASSERT_EQ(data->resultEntries.count(), 5u);
  const ResultEntry& gif = data->resultEntries.at(1);  // arrival order: A's documents first
  EXPECT_EQ(gif.headline, " 300 alpha two");
  EXPECT_EQ(gif.database, "dbA");
  EXPECT_EQ(gif.type, "GIF");
  EXPECT_EQ(gif.size, 40000);
  EXPECT_EQ(gif.isText, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gif.documentId->bytes), gif.documentId->size), "a2");
  // The third entry is B's first document, sent without a type: it is stored as TEXT and gets that
  // type's flag.
  const ResultEntry& untyped = data->resultEntries.at(2);
  EXPECT_EQ(untyped.type, "TEXT");
  EXPECT_EQ(untyped.isText, 1);
  EXPECT_EQ(data->documentCount, 5);
  // The old results are cleared on screen before the first connection, and the merged list is
  // shown once, after the message line has been emptied.
  EXPECT_EQ(view.events, (std::vector<std::string>{
                             "refresh: results", "count: 0 Documents",
                             "message: Trying to connect to 127.0.0.1 (A)", "message: Searching database dbA ...",
                             "message: Trying to connect to 127.0.0.1 (B)", "message: Searching database dbB ...",
                             "message: ", "refresh: results", "count: 5 Documents"}));
  EXPECT_EQ(data->message, "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(RunQuestionTest, EachMessageIsDrawnBeforeTheWaitItAnnounces) {
  FakeServer& server = source("A", "dbA", searchResponseMessage(0, {}));
  // The server's state at the moment a message is shown, which tells whether the step it announces
  // has already begun.
  struct Seen {
    std::string message;
    int connections;
    std::size_t messagesOnFirst;
  };
  std::vector<Seen> seen;
  view.onMessage = [&](const std::string& text) {
    const auto received = server.received();
    // Until a connection is recorded there is no first element to ask for its size.
    seen.push_back({text, server.connectionsAccepted(), received.empty() ? 0 : received[0].size()});
  };
  select({"A"});
  run();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, "Trying to connect to 127.0.0.1 (A)");
  EXPECT_EQ(seen[0].connections, 0);  // not yet connected
  EXPECT_EQ(seen[1].message, "Searching database dbA ...");
  EXPECT_EQ(seen[1].connections, 1);
  EXPECT_EQ(seen[1].messagesOnFirst, 1u);  // the initialization only: the search is still to be sent
  EXPECT_EQ(seen[2].message, "");
}

// The text is read up to the first character that is not part of a number: "5x" gives 5, " 7"
// gives 7 and "+9" gives 9. A result below 1, or no number at all, refuses the run.
TEST_F(RunQuestionTest, MaxDocsIsReadAsALeadingNumber) {
  const struct {
    const char* text;
    std::int32_t asked;  // 0: refused
  } cases[] = {{"0", 0}, {"ab", 0}, {"", 0}, {"-5", 0}, {"5x", 5}, {" 7", 7}, {"+9", 9}, {"40", 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Max Docs \"") + c.text + "\"");
    errors.clear();
    view.events.clear();
    // Each round has a server on a port of its own, so the entry of the round before must not
    // remain.
    sourceCatalogue.clear();
    FakeServer& server = source("A", "dbA", searchResponseMessage(1, {{"a1", 10, 10, "TEXT", "one"}}));
    newQuestion();
    select({"A"});
    // A run that is refused still leaves no old results behind.
    data->resultEntries.append(std::make_unique<ResultEntry>("s", "1", "d", " 900 old", "TEXT", nullptr, 1, 1));
    data->rebuildResultLines();
    // Together with the old entry and its line, this makes a question that has visible results for
    // the run to clear.
    data->documentCount = 1;
    data->maxDocsText = c.text;
    run();
    if (c.asked == 0) {
      EXPECT_EQ(view.events, (std::vector<std::string>{"refresh: results", "count: 0 Documents",
                                                       "error: Invalid value for MaxDocs"}));
      EXPECT_TRUE(data->resultEntries.empty());
      EXPECT_TRUE(data->resultLines.empty());
      EXPECT_EQ(data->documentCount, 0);
      // The value is checked before a connection is opened.
      EXPECT_EQ(server.connectionsAccepted(), 0);
    } else {
      const auto sent = searches(server);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sentSearch(sent[0]).maximum, c.asked);
      EXPECT_EQ(data->maxDocs, c.asked);
      EXPECT_EQ(data->resultLines.items(), std::vector<std::string>{"  10 one"});
    }
  }
}

TEST_F(RunQuestionTest, NoSourcesIsReportedAndTheRunEndsNormally) {
  // Nothing is selected here. Unlike a bad maximum, this does not break off the run: it goes on to
  // empty the message line and refresh the results a second time.
  run();
  EXPECT_EQ(view.events, (std::vector<std::string>{"refresh: results", "count: 0 Documents",
                                                   "error: No sources to search!!", "message: ",
                                                   "refresh: results", "count: 0 Documents"}));
}

TEST_F(RunQuestionTest, AFailingSourceDoesNotStopTheRun) {
  const struct {
    const char* name;
    std::string port;  // of the failing source; empty: a server that closes after the initialization
    std::vector<std::string> messages;
    std::string last;  // the message line once the run is over: the failure named
  } cases[] = {
      {"connection refused", "0",
       {"Trying to connect to 127.0.0.1 (A)", "Error connecting to 127.0.0.1"},
       "1 of 2 sources failed: A (connection refused)"},
      {"search exchange fails", "",
       {"Trying to connect to 127.0.0.1 (A)", "Searching database dbA ..."},
       "1 of 2 sources failed: A (connection closed by the server)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    view.events.clear();
    sourceCatalogue.clear();
    // Accepts the session and then closes its side, so the failure appears at the search and not
    // at the connection.
    auto closesAfterInit = testing::afterInitialization([](testing::FakeConnection& conn) { conn.halfClose(); });
    // The script is given twice, so a second connection to this server would meet the same
    // behaviour.
    FakeServer failing({closesAfterInit, closesAfterInit});
    catalogue("A", "dbA", c.port.empty() ? failing.portText() : c.port);
    source("B", "dbB", searchResponseMessage(1, {{"b1", 7, 10, "TEXT", "beta"}}));
    newQuestion();
    select({"A", "B"});
    run();
    std::vector<std::string> expected = c.messages;
    // B follows A in the sorted selection, and the summary takes the place of the empty message
    // that ends a run without failures.
    expected.insert(expected.end(), {"Trying to connect to 127.0.0.1 (B)", "Searching database dbB ...", c.last});
    EXPECT_EQ(view.only("message: "), expected);
    EXPECT_EQ(data->message, c.last);
    EXPECT_TRUE(errors.empty());  // no box per source: the reasons are in the summary
    ASSERT_EQ(data->runFailures.size(), 1u);
    EXPECT_EQ(data->runFailures[0].name, "A");
    EXPECT_EQ(data->resultLines.items(), std::vector<std::string>{"   7 beta"});
    EXPECT_EQ(data->documentCountText(), "1 Documents");
    // The failing server ends with this round, so the session must not carry a connection into the
    // next one.
    closeConnection(session);
  }
}

// A selected source that the catalogue no longer holds (its file renamed,
// an older question reopened) is named and skipped; the others are asked.
TEST_F(RunQuestionTest, ASourceMissingFromTheCatalogueIsNamedAndSkipped) {
  // Runs the same check serially and with several lanes.
  for (const RunLimits limits : {RunLimits{1, 1}, RunLimits{32, 8}}) {
    SCOPED_TRACE(limits.overall);
    runLimits() = limits;
    sourceCatalogue.clear();
    source("A", "dbA", searchResponseMessage(1, {{"a1", 7, 10, "TEXT", "alpha"}}));
    FakeServer& later = source("Z", "dbZ", searchResponseMessage(1, {{"z1", 8, 10, "TEXT", "zulu"}}));
    newQuestion();
    // M has no catalogue entry and sorts between the other two, so an answer from Z shows that the
    // run went on past it.
    select({"A", "M", "Z"});
    run();
    EXPECT_EQ(data->resultLines.items(), (std::vector<std::string>{"   8 zulu", "   7 alpha"}));
    closeConnection(session);
    later.waitUntilDone();
    // Exactly one connection to Z: it was asked, and asked once.
    EXPECT_EQ(later.connectionsAccepted(), 1);
    EXPECT_TRUE(view.only("error: ").empty());
    EXPECT_EQ(view.only("message: ").back(), "1 of 3 sources failed: M (not in the catalogue)");
    EXPECT_EQ(data->runFailures, (std::vector<RunFailure>{{"M", kNotInCatalogueReason}}));
  }
}

TEST_F(RunQuestionTest, DiagnosticsAndCatalogueLinesSortAsScoreZero) {
  source("A", "dbA", searchResponseMessage(0, {}, {"Database\tunavailable"}));
  source("B", "dbB",
         searchResponseMessage(2, {{"c", 42, 100, "TEXT", "Search produced no result. Here's the Catalog for dbB"},
                                   {"d", 10, 100, "TEXT", "a document"}}));
  select({"A", "B"});
  run();
  // The catalogue line was sent with score 42, but its rewritten text starts with "No Result." and
  // so counts as 0, below the document with 10. The diagnostic also counts as 0 and came earlier,
  // from A, so it goes last.
  EXPECT_EQ(data->resultLines.items(),
            (std::vector<std::string>{"  10 a document", "No Result. Catalog for dbB", "Database unavailable"}));
  ASSERT_EQ(data->resultEntries.count(), 3u);
  // A is merged first, so its diagnostic is the first entry although its line is at the end of the
  // list.
  const ResultEntry& diagnostic = data->resultEntries.at(0);
  EXPECT_EQ(diagnostic.server, "server.down");
  EXPECT_EQ(diagnostic.port, "foo");
  EXPECT_EQ(diagnostic.database, "foo");
  EXPECT_EQ(diagnostic.type, "foo");
  EXPECT_EQ(diagnostic.documentId->size, 0u);
  EXPECT_EQ(diagnostic.size, 0);
  EXPECT_EQ(diagnostic.isText, 0);
  EXPECT_EQ(data->documentCountText(), "2 Documents");  // diagnostics count nothing
}

// Whether the sources are asked in turn or at once (every lane encoding the
// same feedback list), each gets the marked documents in the order marked.
TEST_F(RunQuestionTest, RelevantDocumentsTravelToEverySourceInTheOrderMarked) {
  for (const RunLimits limits : {RunLimits{1, 1}, RunLimits{32, 8}}) {
    SCOPED_TRACE(limits.overall);
    runLimits() = limits;
    sourceCatalogue.clear();
    newQuestion();
    FakeServer& a = source("A", "dbA", searchResponseMessage(0, {}));
    FakeServer& b = source("B", "dbB", searchResponseMessage(0, {}));
    FakeServer& c = source("C", "dbC", searchResponseMessage(0, {}));
    // Longer than an id may be in a request: 199 of its 250 bytes are expected on the other side.
    const std::string longId(250, 'z');
    // The buffer type wants a pointer to changeable bytes, hence the cast. ResultEntry copies the
    // id, so the constant text is not written to.
    const AnyBuffer first{5, reinterpret_cast<std::uint8_t*>(const_cast<char*>("first"))};
    const AnyBuffer second{250, reinterpret_cast<std::uint8_t*>(const_cast<char*>(longId.data()))};
    data->relevantEntries.append(std::make_unique<ResultEntry>("s", "1", "d", " 9 x", "TEXT", &first, 1, 1));
    data->relevantEntries.append(
        std::make_unique<ResultEntry>("s", "1", "d", " 8 y", "VERYLONGTYPENAME", &second, 1, 1));
    select({"A", "B", "C"});
    run();
    // Besides the shortened id, the type name is cut to ten characters: VERYLONGTYPENAME arrives
    // as VERYLONGTY.
    const std::vector<SentReference> expected{{"first", "TEXT", kWholeDocument},
                                              {std::string(199, 'z'), "VERYLONGTY", kWholeDocument}};
    for (FakeServer* server : {&a, &b, &c}) {
      const auto sent = searches(*server);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sentSearch(sent[0]).references, expected);
    }
    EXPECT_EQ(data->relevantEntries.count(), 2u);  // a run keeps them
  }
}

TEST_F(RunQuestionTest, AtMostTenRelevantDocumentsAreCarried) {
  FakeServer& a = source("A", "dbA", searchResponseMessage(0, {}));
  std::vector<std::string> ids;
  // Two more than a request may carry. They are appended to the collection directly, because the
  // command that marks documents would refuse the eleventh.
  for (int i = 0; i < 12; ++i)
    ids.push_back("doc" + std::to_string(i));
  for (const std::string& id : ids) {
    const AnyBuffer buffer{static_cast<std::uint32_t>(id.size()),
                           reinterpret_cast<std::uint8_t*>(const_cast<char*>(id.data()))};
    data->relevantEntries.append(std::make_unique<ResultEntry>("s", "1", "d", id.c_str(), "TEXT", &buffer, 1, 1));
  }
  select({"A"});
  run();
  const auto sent = searches(a);
  ASSERT_EQ(sent.size(), 1u);
  const auto references = sentSearch(sent[0]).references;
  ASSERT_EQ(references.size(), 10u);
  // The first ten marked are sent, and the later ones are left out.
  EXPECT_EQ(references.front().id, "doc0");
  EXPECT_EQ(references.back().id, "doc9");
}

// A script that answers the search with reply after delay milliseconds.
testing::ConnectionScript answeringAfter(std::string reply, int delay) {
  // The script owns its copy of the reply, since it runs after this function has returned. If no
  // search arrives it ends at once; otherwise it answers and then keeps the connection open until
  // the client closes it.
  return testing::afterInitialization([reply = std::move(reply), delay](testing::FakeConnection& c) {
    if (!c.readMessage())
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    c.send(reply);
    c.waitForClientClose();
  });
}

class ConcurrentRunTest : public RunQuestionTest {
 protected:
  // Five sources on servers of their own, each answering after its delay;
  // ties of scores across sources, a diagnostic and a failing source among them.
  void fiveSources(const std::vector<int>& delays) {
    // The replies belong to sources A to E in this order, as do the delays. A, B and E share the
    // score 500, and A and D share 300, so a merge in order of arrival would change the list.
    const std::vector<std::string> replies = {
        searchResponseMessage(2, {{"a1", 500, 10, "TEXT", "alpha one"}, {"a2", 300, 10, "TEXT", "alpha two"}}),
        searchResponseMessage(1, {{"b1", 500, 10, "TEXT", "beta one"}}),
        searchResponseMessage(0, {}, {"Database\tunavailable"}),
        searchResponseMessage(2, {{"d1", 300, 10, "TEXT", "delta one"}, {"d2", 900, 10, "GIF", "delta two"}}),
        searchResponseMessage(1, {{"e1", 500, 10, "TEXT", "echo one"}}),
    };
    // Starts from nothing, so that a test can call this once for each set of delays.
    own_.clear();
    sourceCatalogue.clear();
    view.events.clear();
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (std::size_t i = 0; i < replies.size(); ++i) {
      own_.push_back(std::make_unique<FakeServer>(std::vector{answeringAfter(replies[i], delays[i])}));
      catalogue(names[i], std::string("db") + names[i], own_.back()->portText());
    }
    catalogue("F", "dbF", "0");  // nothing listens there
    newQuestion();
    // Selected out of order, with F, the source that cannot be reached, in the middle.
    select({"C", "A", "F", "E", "B", "D"});
  }
  struct Seen {
    std::vector<std::string> lines;
    std::vector<std::string> entries;  // database and headline, in the entries' order
    std::string count;
    std::string message;
  };
  Seen seen() const {
    // The entries start empty and are filled in below; the database in front of each headline
    // shows which source it came from.
    Seen s{data->resultLines.items(), {}, data->documentCountText(), data->message};
    for (std::size_t i = 0; i < data->resultEntries.count(); ++i)
      s.entries.push_back(data->resultEntries.at(i).database + " " + data->resultEntries.at(i).headline);
    return s;
  }

  std::vector<std::unique_ptr<FakeServer>> own_;
};

// The merged list, the entries, the count and the message line are the
// serial run's, whatever order the answers arrive in.
TEST_F(ConcurrentRunTest, TheMergeIsTheSerialRunsForAnyOrderOfArrival) {
  // The serial run sets the standard for all the comparisons below.
  runLimits() = RunLimits{1, 1};
  fiveSources({0, 0, 0, 0, 0});
  run();
  const Seen serial = seen();
  // Two lines from A, one from B, the diagnostic from C, two from D and one from E; F adds none.
  ASSERT_EQ(serial.lines.size(), 7u);
  EXPECT_EQ(serial.message, "1 of 6 sources failed: F (connection refused)");
  // Milliseconds for A to E: answers at about the same time, in reverse, in order, and mixed.
  const std::vector<std::vector<int>> arrivals = {
      {0, 0, 0, 0, 0}, {200, 150, 100, 50, 0}, {0, 50, 100, 150, 200}, {120, 0, 200, 60, 30}};
  for (const auto& delays : arrivals) {
    SCOPED_TRACE(::testing::PrintToString(delays));
    runLimits() = RunLimits{32, 8};
    fiveSources(delays);
    run();
    const Seen concurrent = seen();
    EXPECT_EQ(concurrent.lines, serial.lines);
    EXPECT_EQ(concurrent.entries, serial.entries);
    EXPECT_EQ(concurrent.count, serial.count);
    EXPECT_EQ(concurrent.message, serial.message);
    // With several lanes the message line starts with overall progress instead of naming the
    // source being asked.
    EXPECT_EQ(view.only("message: ").front(), "Searching: 0 of 6 sources done ...");
    EXPECT_TRUE(errors.empty());
  }
}

// Esc or a click during a run: the sources that answered are merged, the
// others are named as stopped, and the run ends at once.
TEST_F(ConcurrentRunTest, AStoppedRunKeepsTheAnswersAndNamesTheOthers) {
  for (const RunLimits limits : {RunLimits{1, 1}, RunLimits{32, 8}}) {
    SCOPED_TRACE(limits.overall);
    runLimits() = limits;
    own_.clear();
    sourceCatalogue.clear();
    own_.push_back(std::make_unique<FakeServer>(
        std::vector{answeringAfter(searchResponseMessage(1, {{"a1", 7, 10, "TEXT", "alpha"}}), 0)}));
    catalogue("A", "dbA", own_.back()->portText());
    // Completes the initialization and then says nothing, so without a stop the run would wait for
    // it.
    auto silent = testing::afterInitialization([](testing::FakeConnection& c) { c.waitForClientClose(); });
    own_.push_back(std::make_unique<FakeServer>(std::vector{silent}));
    catalogue("S", "dbS", own_.back()->portText());
    newQuestion();
    // A sorts before S, so in the serial run too it has answered before the wait on S begins.
    select({"A", "S"});
    const auto start = std::chrono::steady_clock::now();
    // The view asks for a stop after 400 ms, by which time A has answered. The bound of 1500 ms
    // below leaves room for a slow machine.
    view.stopRun = [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400); };
    run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(data->resultLines.items(), std::vector<std::string>{"   7 alpha"});
    EXPECT_EQ(data->runFailures, (std::vector<RunFailure>{{"S", "stopped"}}));
    EXPECT_EQ(data->message, "Stopped: 1 of 2 sources answered; S (stopped)");
    EXPECT_GT(view.runLooks, 5);  // the view was asked all along the wait
    EXPECT_TRUE(errors.empty());
    // The function refers to this round's start time, so it has to go before that variable does.
    view.stopRun = nullptr;
    closeConnection(session);
  }
}

// A server that never answers (not even the initialization) is given up
// after the wait limit, counted for that source alone, and named as not
// answering rather than as unreachable.
TEST_F(ConcurrentRunTest, ASilentSourceIsNamedAsNotAnswering) {
  setNetworkWaitLimit(std::chrono::milliseconds(300));
  runLimits() = RunLimits{32, 8};
  // One server is silent from the beginning, the other from the search on. Both must lead to the
  // same message.
  const testing::ConnectionScript silences[] = {
      [](testing::FakeConnection& c) { c.waitForClientClose(); },
      testing::afterInitialization([](testing::FakeConnection& c) { c.waitForClientClose(); }),
  };
  for (const auto& silent : silences) {
    own_.clear();
    sourceCatalogue.clear();
    own_.push_back(std::make_unique<FakeServer>(std::vector{silent}));
    catalogue("S", "dbS", own_.back()->portText());
    own_.push_back(std::make_unique<FakeServer>(
        std::vector{answeringAfter(searchResponseMessage(1, {{"a1", 7, 10, "TEXT", "alpha"}}), 0)}));
    catalogue("A", "dbA", own_.back()->portText());
    newQuestion();
    select({"S", "A"});
    const auto start = std::chrono::steady_clock::now();
    run();
    // The limit is 0.3 s, so this leaves ample room and still fails if the run waits much longer
    // than the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(data->resultLines.items(), std::vector<std::string>{"   7 alpha"});
    // The time in the message comes from the limit set above: 300 ms is shown as 0.3 s.
    EXPECT_EQ(data->message, "1 of 2 sources failed: S (no answer in 0.3 s)");
  }
}

// At most the overall limit of lanes at once, at most the per-server limit on
// one server; a lane carries the next source of its server over the same
// connection.
TEST(SearchRunTest, LimitsAreKeptAndConnectionsCarryTheNextSource) {
  testing::ErrorBoxRecorder boxes;
  // Answers searches until the client closes, so that one connection can serve several sources.
  // The 20 ms before each reply keep lanes busy long enough to overlap.
  auto serveMany = [](const std::string& reply) {
    return testing::afterInitialization([reply](testing::FakeConnection& c) {
      while (c.readMessage()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.send(reply);
      }
    });
  };
  const std::string reply = searchResponseMessage(1, {{"x", 5, 10, "TEXT", "one"}});
  // Four scripts where two connections are allowed: a run that opened too many would be served,
  // and the count below would show it.
  FakeServer shared({serveMany(reply), serveMany(reply), serveMany(reply), serveMany(reply)});
  std::vector<std::unique_ptr<FakeServer>> own;
  std::vector<RunSource> sources;
  // Six sources with different databases on the one shared server, enough to need more than one
  // search per connection.
  for (int i = 0; i < 6; ++i)
    sources.push_back({"S" + std::to_string(i), "127.0.0.1", shared.portText(), "db" + std::to_string(i)});
  // Four sources on servers of their own let the run reach its overall limit while the shared
  // server is held to two lanes.
  for (int i = 0; i < 4; ++i) {
    own.push_back(std::make_unique<FakeServer>(std::vector{serveMany(reply)}));
    sources.push_back({"O" + std::to_string(i), "127.0.0.1", own.back()->portText(), "db"});
  }
  SearchRun run(sources, RunQuestion{"cats", 10, nullptr, 0}, RunLimits{3, 2});
  run.start();
  // wait returns true while the run is still going, so the empty loop lasts until the last source
  // is done.
  while (run.wait(std::chrono::milliseconds(50))) {
  }
  // Equality, not an upper bound: the run must also make full use of both limits.
  EXPECT_EQ(run.mostLanes(), 3);
  EXPECT_EQ(run.mostLanesPerServer(), 2);
  for (const SourceOutcome& outcome : run.outcomes())
    EXPECT_EQ(outcome.state, SourceState::kAnswered) << outcome.failure;
  EXPECT_LE(shared.connectionsAccepted(), 2);  // six sources over at most two connections
  std::size_t searches = 0;
  shared.waitUntilDone();
  for (const auto& connection : shared.received())
    searches += connection.size() - 1;  // the initialization left out
  // One search for each of the six sources, with none lost or repeated when a connection passes to
  // the next.
  EXPECT_EQ(searches, 6u);
  EXPECT_TRUE(boxes.messages.empty());
}

// The sum is held within 16 bits: 32000 + 1000 gives 32767 instead of wrapping round, and -32000 -
// 1000 gives -32768. A negative number from a server is simply added, so 5 and -7 give -2.
TEST(MergeResultsTest, TheCountAddsWhatEachServerSaysWithinItsRange) {
  const struct {
    std::int16_t before;
    std::int32_t returned;
    std::int16_t after;
  } cases[] = {
      {0, 40, 40},          {40, 40, 80},         {32000, 1000, 32767},
      {5, 2000000000, 32767}, {5, -7, -2},         {-32000, -1000, -32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.returned));
    QuestionData data;
    data.documentCount = c.before;
    // The empty braces set the members to zero, so no record information is attached and only the
    // count can change.
    SearchResponse response{};
    response.numberOfRecordsReturned = c.returned;  // and no SearchResponseInfo: nothing listed
    mergeResults(data, response, SessionTarget{});
    EXPECT_EQ(data.documentCount, c.after);
    EXPECT_TRUE(data.resultEntries.empty());
  }
}

// The score takes at least four places, followed by a blank: 7 becomes "   7 ", while 12345 takes
// five. Leading blanks and the control character disappear from the headline, and a long one is
// cut to 150 characters, which makes 155 in all for score 77.
TEST(ResultLineTest, FormatsTheScoreAndTheCleanedHeadlineWithinTheLineBuffer) {
  const struct {
    std::int32_t score;
    std::string headline;
    std::string line;
  } cases[] = {
      {7, "  plain\x01", "   7 plain"},
      {12345, "wide", "12345 wide"},
      {-3, "negative", "  -3 negative"},
      {0, "", "   0 "},
      {77, std::string(300, 'h'), "  77 " + std::string(150, 'h')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = resultLine(c.score, c.headline.c_str());
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), kResultLineLimit);
  }
}

}  // namespace
}  // namespace ferret
