#include "session/message_exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "session/message_framing.h"
#include "session/network_wait_limit.h"
#include "session/search_operation.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "tests/session/session_fixture.h"
#include "tests/session/wais_messages.h"

namespace ferret {
namespace {

using namespace std::chrono_literals;
using testing::afterInitialization;
using testing::answering;
using testing::FakeConnection;
using testing::FakeServer;
using testing::framed;
using testing::headerFor;
using testing::searchResponseMessage;

class ExchangeTest : public testing::SessionTest {
 protected:
  // Opens a session to server, runs one search that must bring a response,
  // closes the session and waits until the server has finished its scripts.
  void searchOnceAndClose(FakeServer& server) {
    target(server);
    ASSERT_EQ(openConnection(session), 0);
    SearchResponse* response = searchSource(session, 40, 0, nullptr);
    EXPECT_NE(response, nullptr);
    releaseSearchResult(response);
    closeConnection(session);
    server.waitUntilDone();
  }
};

std::string oneResult() {
  return searchResponseMessage(1, {{"doc-1", 900, 1234, "TEXT", "cats and dogs"}});
}

// Places a request body in the session's requestBuffer for sendAndReceive.
std::int32_t placeRequest(Session& session, const std::string& body) {
  std::memcpy(requestBody(session), body.data(), body.size());
  return static_cast<std::int32_t>(body.size());
}

TEST_F(ExchangeTest, InitializationSendsTheClientsRequestAndKeepsTheServersRecordSize) {
  FakeServer server({answering({}, 20000)});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  EXPECT_EQ(session.maxResponseLength, 20000);
  closeConnection(session);
  server.waitUntilDone();
  const std::string expected = std::string("0000000078z2wais        0") +
                               std::string("\x00\x4c\x14\x03\x01\x80\x04\x01\x80\x05\x02\x75\x30\x06\x02\x75\x30", 17) +
                               "\x07\x1e" "Ferret Client Beta Version .03" "\x08\x03" "QMK" "\x09\x10"
                               "Quillmark Z39.50" "\x0a\x04" "2.0A";
  ASSERT_EQ(server.received().at(0).size(), 1u);
  EXPECT_EQ(server.received()[0][0], expected);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExchangeTest, RefusedOrGarbledInitializationFailsTheOpen) {
  const std::string replies[] = {testing::initResponseMessage(false, 30000), framed(std::string("\x00\x03\x15\x01\x7f", 5))};
  for (const std::string& reply : replies) {
    FakeServer server({[reply](FakeConnection& c) {
      c.readMessage();
      c.send(reply);
      c.waitForClientClose();
    }});
    target(server);
    EXPECT_NE(openConnection(session), 0);
    EXPECT_FALSE(session.connection.isActive());  // no request goes to a half-open session
    EXPECT_EQ(session.connection.status(), kConnectionFailed);
    EXPECT_EQ(session.connection.errorText(), "The server refused the initialization");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExchangeTest, StrayBytesBeforeTheHeaderAreSkipped) {
  FakeServer server({answering({"tail of an earlier message\x01\xff" + oneResult()})});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  SearchResponse* response = searchSource(session, 40, 0, nullptr);
  ASSERT_NE(response, nullptr);
  ASSERT_NE(response->userInformation, nullptr);
  ASSERT_NE(response->userInformation->headers, nullptr);
  EXPECT_STREQ(response->userInformation->headers[0]->headline, "cats and dogs");
  EXPECT_EQ(session.lastSearchResponse, response);
  releaseSearchResult(response);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExchangeTest, ResponseOf30000BodyBytesIsRefusedAndDrained) {
  // The body is made of '0' characters: left on the connection, the next
  // exchange would take them for a header.
  const std::string oversized = headerFor(30000) + std::string(30000, '0');
  FakeServer server({answering({oversized, framed("fine")}, 100000)});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  ASSERT_EQ(session.maxResponseLength, 100000);
  const std::int32_t length = placeRequest(session, "ping");
  EXPECT_EQ(sendAndReceive(session, length, session.maxResponseLength, 1), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], kResponseTooLargeMessage);
  EXPECT_EQ(sendAndReceive(session, length, session.maxResponseLength, 1), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(responseBody(session)), 4), "fine");
}

TEST_F(ExchangeTest, ResponseAboveTheServersMaximumIsRefused) {
  FakeServer server({answering({framed(std::string(600, 'x')), framed("ok")}, 500)});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  const std::int32_t length = placeRequest(session, "ping");
  EXPECT_EQ(sendAndReceive(session, length, session.maxResponseLength, 1), 0);
  EXPECT_EQ(sendAndReceive(session, length, session.maxResponseLength, 1), 2);
  EXPECT_EQ(errors, std::vector<std::string>{kResponseTooLargeMessage});
}

TEST_F(ExchangeTest, ZeroLengthResponseIsSentAgainAfterReconnectingWithIdenticalBytes) {
  FakeServer server({answering({headerFor(0)}), answering({oneResult()})});
  ASSERT_NO_FATAL_FAILURE(searchOnceAndClose(server));
  const auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  ASSERT_EQ(received[0].size(), 2u);
  ASSERT_EQ(received[1].size(), 2u);
  EXPECT_EQ(received[0][1], received[1][1]);
  EXPECT_NE(received[1][0], received[1][1]);  // the reconnection's own initialization came first
  EXPECT_TRUE(errors.empty());
}

// The framed search request that searchSource(40, 0, null) sends for queryText to database "db".
std::string expectedSearchRequest(Session& session) {
  std::uint8_t body[kRequestBufferSize];
  SpaceLeft spaceLeft = kRequestBodyCapacity;
  const std::uint8_t* end = encodeSearchMessage(body, spaceLeft, session.queryText, "db", nullptr, 40);
  return end == nullptr ? std::string() : framed(std::string(reinterpret_cast<const char*>(body), end - body));
}

TEST_F(ExchangeTest, ServerThatClosesAfterTheInitializationIsAskedAgainSilently) {
  auto closesAfterInit = afterInitialization([](FakeConnection& c) {
    c.halfClose();
    c.readMessage();  // a first attempt, if the client sent one, is never answered
  });
  FakeServer server({closesAfterInit, answering({oneResult()})});
  ASSERT_NO_FATAL_FAILURE(searchOnceAndClose(server));
  const auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  ASSERT_EQ(received[1].size(), 2u);
  EXPECT_EQ(received[1][1], expectedSearchRequest(session));
  // Whether the first attempt left before the close was seen depends on timing.
  ASSERT_LE(received[0].size(), 2u);
  if (received[0].size() == 2) {
    EXPECT_EQ(received[0][1], received[1][1]);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExchangeTest, SecondFailureShowsConnectionFailed) {
  auto closesAfterInit = afterInitialization([](FakeConnection& c) {
    c.halfClose();
    c.readMessage();
  });
  FakeServer server({closesAfterInit, closesAfterInit});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
  EXPECT_EQ(session.lastSearchResponse, nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{kConnectionFailedMessage});
}

TEST_F(ExchangeTest, FailedConnectionSendsNothing) {
  session.setSessionTarget("127.0.0.1", "0", "db");  // nothing listens on port 0
  EXPECT_NE(openConnection(session), 0);
  EXPECT_EQ(sendAndReceive(session, placeRequest(session, "ping"), 30000, 1), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExchangeTest, EachBlockOfABodyIsOneProgressStep) {
  // Two chunks and a 1500-byte body: 3 blocks, so 3 calls of showProgress(6).
  FakeServer server({answering({framed(std::string(1500, 'b'))})});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  EXPECT_TRUE(progress.calls.empty());  // the initialization shows no progress
  session.progressActive = 1;
  EXPECT_EQ(sendAndReceive(session, placeRequest(session, "ping"), session.maxResponseLength, 2), 1500);
  EXPECT_EQ(progress.calls, (std::vector<std::int16_t>{6, 6, 6}));
}

TEST_F(ExchangeTest, AbortStopsTheReceiveLoopWithoutARetry) {
  FakeServer server({answering({framed(std::string(5000, 'b'))})});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  session.progressActive = 1;
  progress.abortOnCall = 2;
  session.pendingRequestLength = placeRequest(session, "ping");
  EXPECT_EQ(exchangeMessage(session, 1), -1);
  EXPECT_EQ(progress.calls.size(), 2u);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(server.connectionsAccepted(), 1);
}

// A server that does not answer at all is not asked a second time: the
// retry would only make the user wait the limit again.
TEST_F(ExchangeTest, SilentServerEndsTheExchangeAtTheWaitLimitWithoutARetry) {
  setNetworkWaitLimit(300ms);
  auto stalls = afterInitialization([](FakeConnection& c) { c.waitForClientClose(); });
  FakeServer server({stalls});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(session.connection.timedOut());
  EXPECT_EQ(errors, (std::vector<std::string>{"Connection timed out", kConnectionFailedMessage}));
  closeConnection(session);
  server.waitUntilDone();
  EXPECT_EQ(server.connectionsAccepted(), 1);
}

// The stop check ends a wait at once: no retry, no message, an abort.
TEST_F(ExchangeTest, TheStopCheckEndsAWaitWithinItsInterval) {
  auto stalls = afterInitialization([](FakeConnection& c) { c.waitForClientClose(); });
  FakeServer server({stalls});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  const auto start = std::chrono::steady_clock::now();
  int looks = 0;
  session.stopRequested = [&] { return ++looks == 3; };
  EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(looks, 3);
  EXPECT_TRUE(session.connection.stopped());
  EXPECT_TRUE(errors.empty());
  closeConnection(session);
  server.waitUntilDone();
  EXPECT_EQ(server.connectionsAccepted(), 1);
}

// Stray bytes up to the limit are skipped; one more fails the attempt, the
// reconnection tries again, and a second such failure is "Connection Failed".
TEST_F(ExchangeTest, StrayBytesAreSkippedUpToTheLimitOnly) {
  const std::string strays(kStrayByteLimit, 'x');
  const struct {
    const char* name;
    std::vector<std::string> attempts;  // what each connection answers the search with
    bool found;
    std::vector<std::string> errors;
  } cases[] = {
      {"at the limit", {strays + oneResult()}, true, {}},
      {"one more, then a good answer", {strays + "y" + oneResult(), oneResult()}, true, {kNoHeaderText}},
      {"one more, twice", {strays + "y" + oneResult(), strays + "y" + oneResult()}, false,
       {kNoHeaderText, kNoHeaderText, kConnectionFailedMessage}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    std::vector<testing::ConnectionScript> scripts;
    for (const std::string& answer : c.attempts)
      scripts.push_back(answering({answer}));
    FakeServer server(scripts);
    target(server);
    ASSERT_EQ(openConnection(session), 0);
    SearchResponse* response = searchSource(session, 40, 0, nullptr);
    EXPECT_EQ(response != nullptr, c.found);
    releaseSearchResult(response);
    EXPECT_EQ(errors, c.errors);
    closeConnection(session);
    server.waitUntilDone();
    EXPECT_EQ(server.connectionsAccepted(), static_cast<int>(c.attempts.size()));
  }
}

// A server that keeps every single wait short, by sending a byte now and
// then, is stopped by the limit of the whole exchange, like a silent one.
TEST_F(ExchangeTest, TricklingServerEndsAtTheExchangeLimit) {
  setNetworkWaitLimit(2s);
  setExchangeTimeLimit(300ms);
  const struct {
    const char* name;
    std::string prefix;   // sent at once after the search request
    std::string trickled; // then sent a byte at a time
  } cases[] = {
      {"stray bytes", "", "x"},
      {"a body", headerFor(1000), "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    auto trickles = afterInitialization([&c](FakeConnection& conn) {
      if (!conn.readMessage())
        return;
      conn.send(c.prefix);
      conn.trickle(c.trickled, 20);
    });
    FakeServer server({trickles});
    target(server);
    ASSERT_EQ(openConnection(session), 0);
    EXPECT_EQ(searchSource(session, 40, 0, nullptr), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"Connection timed out", kConnectionFailedMessage}));
    closeConnection(session);
    server.waitUntilDone();
  }
}

TEST_F(ExchangeTest, UnresolvableServerFailsTheOpenWithoutAMessage) {
  const std::string host = std::string(64, 'a') + ".example";  // refused before any query is sent
  session.setSessionTarget(host.c_str(), "210", "db");
  EXPECT_NE(openConnection(session), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(session.connection.errorText().find("Cannot resolve"), std::string::npos);
}

TEST_F(ExchangeTest, OpeningAgainClosesThePreviousConnection) {
  FakeServer server({answering({}), answering({})});
  target(server);
  ASSERT_EQ(openConnection(session), 0);
  ASSERT_EQ(openConnection(session), 0);  // the first script ends only when its client closes
  closeConnection(session);
  server.waitUntilDone();
  EXPECT_EQ(server.connectionsAccepted(), 2);
  EXPECT_EQ(server.received().size(), 2u);
}

}  // namespace
}  // namespace ferret

namespace ferret {
namespace {

TEST(PortNumberTest, LeadingDigitsOfThePortText) {
  const struct {
    const char* text;
    long port;
  } cases[] = {{"210", 210}, {"21x0", 21}, {"", 0}, {"x", 0}, {" 210", 0}, {"65535", 65535}, {"65536", -1},
               {"99999999999999999999", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(portNumber(c.text), c.port) << c.text;
  EXPECT_EQ(portNumber(nullptr), 0);
}

}  // namespace
}  // namespace ferret
