// The real ferret-server over a socket: a whole session, each fault mode as
// a client sees it, recording, bad input, timeouts and stopping.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/index/catalogue_document.h"
#include "server/answer/fault_mode.h"
#include "tests/server/protocol_messages.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

using namespace ferret::testing;

// Drives a real server process through its socket and checks three things against each other: the
// decoded answers, the log lines and the exit status. SetUp writes three documents, then a test
// calls start() with its extra arguments, connects a TestClient to the returned port and usually
// calls initialize() before searching. The static helpers decode what arrives, so most tests
// compare plain ids or text. Tests that need several runs, or a run expected to end by itself,
// make their own ServerProcess instead. The server keeps its index inside the corpus directory,
// which the expected document counts rely on not being indexed.
class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_.write("otter.txt", "Otters of the river\nThe otter swims and the otter eats fish.\n");
    corpus_.write("badger.txt", "Badgers\nThe badger digs a sett under the oak.\n");
    // Grows past 60000 bytes, so reading it in steps of 27000 takes three retrievals: 0-27000,
    // 27000-54000 and a short last one.
    for (int line = 0; big_.size() < 60000; ++line)
      big_ += "Line " + std::to_string(line) + " of the long chronicle of the river otter.\n";
    corpus_.write("chronicle.txt", big_);
  }

  /// Starts the server with extra arguments and returns its port.
  std::uint16_t start(std::vector<std::string> extra = {}) {
    // Port 0 lets the system pick a free port, so tests can run side by side. The real number is
    // known only from waitUntilListening().
    std::vector<std::string> arguments{"--listen", "127.0.0.1:0", "--database", "animals=" + corpus_.root().string(),
                                       "--index-dir", (corpus_.root() / ".index").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    server_.emplace(arguments);
    return server_->waitUntilListening();
  }

  /// Sends an initialization and checks that it was accepted.
  static void initialize(const TestClient& client) {
    // ASSERT_ macros need a function returning void, and a failure leaves only this helper, not
    // the calling test. A test that expects a refusal or a closed connection sends the bytes
    // itself instead.
    client.send(initializeRequestBytes());
    const Received received = client.receive();
    ASSERT_TRUE(received.complete);
    const auto response = decodeInitialize(received.body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, 1);
  }

  /// Sends a search of the animals database for words and returns what arrives.
  static Received search(const TestClient& client, const std::string& words) {
    client.send(searchRequestBytes("animals", words));
    return client.receive();
  }

  // Gives the ids in the order of the answer, following the header array to its null pointer. An
  // answer that cannot be decoded, or that carries no headers, gives an empty list, so an empty
  // list alone does not tell "nothing found" from "no usable answer".
  static std::vector<std::string> searchIds(const Received& received) {
    std::vector<std::string> ids;
    const auto response = decodeSearch(received.body);
    if (response && response->userInformation && response->userInformation->headers)
      for (DocumentHeader** header = response->userInformation->headers; *header; ++header)
        ids.push_back(idText((*header)->documentId));
    return ids;
  }

  // Takes the first text only, which is enough for requests that name one document. The marker
  // text makes a later comparison fail visibly where a null pointer would have crashed the test.
  static std::string retrievedText(const Received& received) {
    const auto response = decodeSearch(received.body);
    if (!response || !response->userInformation || !response->userInformation->texts)
      return "!no text";
    return idText(response->userInformation->texts[0]->documentText);
  }

  // Declared before server_, and so destroyed after it: the server goes first, while the directory
  // object it works in still exists.
  TempCorpus corpus_;
  std::string big_;
  // Empty until start() is called, because each test chooses its own arguments.
  std::optional<ServerProcess> server_;
};

TEST_F(ServerProcessTest, InitSearchAndChunkedRetrieval) {
  const TestClient client(start());
  initialize(client);
  const Received found = search(client, "chronicle otter");
  ASSERT_TRUE(found.complete);
  EXPECT_TRUE(found.stray.empty());
  // The first ten characters are the body length and the other fifteen are fixed, which makes a
  // header of 25 bytes.
  EXPECT_EQ(found.header.substr(10), "z2wais        0");
  const std::vector<std::string> ids = searchIds(found);
  // Must stop the test here, since ids[0] would be out of range on an empty list.
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids[0], "chronicle.txt");

  std::string assembled;
  const auto size = static_cast<std::int32_t>(big_.size());
  // The end of a range is exclusive: the next chunk begins where the last one ended, and a byte
  // sent twice or left out would show in the final comparison. Steps of 27000 leave room for the
  // rest of the response below the limit, and std::min cuts the last chunk to the document's size.
  for (std::int32_t from = 0; from < size; from += 27000) {
    client.send(retrievalRequestBytes("animals", "chronicle.txt", from, std::min(from + 27000, size)));
    const Received chunk = client.receive();
    ASSERT_TRUE(chunk.complete);
    // 30000 less the 25 header bytes is 29975, the same limit that the log reports for the
    // initialization.
    EXPECT_LE(chunk.body.size(), 30000u - 25u);
    assembled += retrievedText(chunk);
  }
  EXPECT_EQ(assembled, big_);

  EXPECT_TRUE(server_->lineContaining(" init limit 29975"));
  const auto searchLine = server_->lineContaining(" search ");
  ASSERT_TRUE(searchLine);
  EXPECT_NE(searchLine->find("127.0.0.1:"), std::string::npos);
  // The count in the log must equal the number of ids the client decoded, so log and answer are
  // checked against each other.
  EXPECT_NE(searchLine->find("database=animals words=\"chronicle otter\" documents=" + std::to_string(ids.size())),
            std::string::npos);
  // The first retrieval logged is the first chunk, hence bytes 0-27000.
  const auto retrieveLine = server_->lineContaining(" retrieve ");
  ASSERT_TRUE(retrieveLine);
  EXPECT_NE(retrieveLine->find("document=\"chronicle.txt\" bytes 0-27000 documents=1"), std::string::npos);
  EXPECT_EQ(server_->stop(), 0);
}

TEST_F(ServerProcessTest, ServesSeveralClientsAtOnce) {
  const std::uint16_t port = start();
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int i = 0; i < 5; ++i)
    clients.push_back(std::make_unique<TestClient>(port));
  for (const auto& client : clients)
    client->send(initializeRequestBytes());
  // All five requests are out before any answer is read, and the answers are read last client
  // first. A server that waited for one client to read before serving the next would hang here.
  for (auto it = clients.rbegin(); it != clients.rend(); ++it)
    EXPECT_TRUE(decodeInitialize((*it)->receive().body));
}

TEST_F(ServerProcessTest, CloseAfterResponseClosesEvenAfterInitialization) {
  const TestClient client(start({"--fault", "close-after-response"}));
  client.send(initializeRequestBytes());
  EXPECT_TRUE(decodeInitialize(client.receive().body));
  EXPECT_TRUE(client.closedByServer());
}

TEST_F(ServerProcessTest, CountedCloseAfterResponseBehavesNormallyAfterwards) {
  // The count belongs to the whole server, not to a connection: the first client's initialization
  // uses it up. Counted per connection, the second client would lose its connection after
  // initializing and both searches would fail.
  const std::uint16_t port = start({"--fault", "close-after-response:1"});
  {
    const TestClient first(port);
    first.send(initializeRequestBytes());
    EXPECT_TRUE(decodeInitialize(first.receive().body));
    EXPECT_TRUE(first.closedByServer());
  }
  const TestClient second(port);
  initialize(second);
  EXPECT_FALSE(searchIds(search(second, "otter")).empty());
  EXPECT_EQ(searchIds(search(second, "badger")), std::vector<std::string>{"badger.txt"});
}

TEST_F(ServerProcessTest, StrayBytesPrecedeSearchResponsesOnly) {
  const TestClient client(start({"--fault", "stray-bytes"}));
  client.send(initializeRequestBytes());
  // The fault is already switched on here, so this shows that initialization answers are left
  // alone.
  EXPECT_TRUE(client.receive().stray.empty());
  const Received received = search(client, "otter");
  EXPECT_EQ(received.stray, std::string(kStrayBytesText));
  // The header begins with the zero-padded length, so a client that skips ahead to the first '0'
  // still finds it. A '0' in the stray text would mislead such a client.
  EXPECT_EQ(received.stray.find('0'), std::string::npos);
  EXPECT_FALSE(searchIds(received).empty());
}

TEST_F(ServerProcessTest, OversizedAnnouncesAndSendsThirtyThousandBytes) {
  const TestClient client(start({"--fault", "oversized"}));
  initialize(client);
  const Received received = search(client, "otter");
  // 30000 bytes of body are 25 more than the 29975 allowed. The announced length is true, so the
  // client can still read the message to its end.
  EXPECT_EQ(received.header.substr(0, 10), "0000030000");
  EXPECT_TRUE(received.complete);
  EXPECT_EQ(received.body.size(), 30000u);
}

TEST_F(ServerProcessTest, ZeroLengthOnceThenNormal) {
  const TestClient client(start({"--fault", "zero-length:1"}));
  // Passes normally and does not use up the single count, which is left for the search that
  // follows.
  initialize(client);
  const Received empty = search(client, "otter");
  EXPECT_EQ(empty.header.substr(0, 10), "0000000000");
  EXPECT_TRUE(empty.body.empty());
  EXPECT_FALSE(searchIds(search(client, "otter")).empty());
}

TEST_F(ServerProcessTest, StallAnswersNothing) {
  const std::uint16_t port = start({"--fault", "stall:1"});
  const TestClient stalled(port);
  stalled.send(initializeRequestBytes());
  // Waits until the first request has taken the one stall. Without this, the later client could be
  // the one stalled.
  ASSERT_TRUE(server_->lineContaining("stalled"));
  // The server answers in arrival order on one thread: once a later client
  // has its answer, the stalled request is known to have been passed over.
  const TestClient later(port);
  initialize(later);
  EXPECT_FALSE(stalled.hasData());
}

TEST_F(ServerProcessTest, RefuseInitAnswersResultFalse) {
  // Even a refusal is a complete response that decodes. Only its result differs, so initialize(),
  // which expects 1, cannot be used.
  const TestClient client(start({"--fault", "refuse-init"}));
  client.send(initializeRequestBytes());
  const auto response = decodeInitialize(client.receive().body);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, 0);
}

TEST_F(ServerProcessTest, RecordWritesEveryReceivedMessage) {
  const std::filesystem::path record = corpus_.root() / "record";
  const TestClient client(start({"--record", record.string()}));
  initialize(client);
  const Bytes search = searchRequestBytes("animals", "otter");
  client.send(search);
  // The answer shows that the server has dealt with the message, so the recording is not read too
  // early.
  ASSERT_TRUE(client.receive().complete);
  // Files are numbered from 1 in order of arrival: 0001 is the initialization and 0002 the search.
  // Answers are not recorded, so there is no 0003.
  std::ifstream file(record / "0002.bin", std::ios::binary);
  const std::string recorded((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(recorded.size(), kTransportHeaderSize + search.size());
  // Ten digits and the closing null need 11 bytes. A body of 120 bytes would give "0000000120".
  char length[16];
  std::snprintf(length, sizeof length, "%010zu", search.size());
  EXPECT_EQ(recorded.substr(0, 10), length);
  EXPECT_EQ(Bytes(recorded.begin() + kTransportHeaderSize, recorded.end()), search);
  EXPECT_TRUE(std::filesystem::exists(record / "0001.bin"));
  EXPECT_FALSE(std::filesystem::exists(record / "0003.bin"));
}

TEST_F(ServerProcessTest, BadHeadersAndOversizedRequestsCloseTheConnection) {
  const std::uint16_t port = start();
  const TestClient notAHeader(port);
  // These 18 bytes are fewer than the 25 of a header, so the server must recognise the mistake
  // without waiting for a whole one.
  notAHeader.sendRaw("GET / HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(notAHeader.closedByServer());
  const TestClient tooLarge(port);
  // A well-formed header announcing 99999999 bytes, with no body behind it: the announced length
  // alone must end the connection.
  tooLarge.sendRaw("0099999999z2wais        0");
  EXPECT_TRUE(tooLarge.closedByServer());
  // The server is still there for others.
  const TestClient fine(port);
  initialize(fine);
}

TEST_F(ServerProcessTest, IdleConnectionsTimeOut) {
  const TestClient client(start({"--idle-timeout", "1"}));
  // The client sends nothing at all, so only the timeout of one second can end the connection.
  EXPECT_TRUE(client.closedByServer());
  EXPECT_TRUE(server_->lineContaining("closed: idle for 1 s"));
}

TEST_F(ServerProcessTest, StopsWithExitZeroOnSigintToo) {
  const TestClient client(start());
  initialize(client);
  EXPECT_EQ(server_->stop(SIGINT), 0);
}

TEST_F(ServerProcessTest, IndexOnlyBuildsTheIndexThatTheNextStartServesUnchanged) {
  // The same database name and index directory that start() uses, otherwise the second run would
  // not find this index.
  const std::vector<std::string> database{"--database", "animals=" + corpus_.root().string(), "--index-dir",
                                          (corpus_.root() / ".index").string()};
  std::vector<std::string> indexOnly = database;
  // Shards are not ours to index: not even opened (this one is not there).
  indexOnly.insert(indexOnly.end(), {"--index-only", "--database", "far=xapian:tcp:127.0.0.1:1"});
  ServerProcess builder(indexOnly);
  EXPECT_TRUE(builder.errorLineContaining("database animals: 3 documents (3 added, 0 changed, 0 removed)"));
  EXPECT_EQ(builder.waitForExit(), 0);
  EXPECT_FALSE(builder.nextLine(100)) << "an index-only run does not listen";

  const TestClient client(start());
  // Nothing added or changed means that the index of the first run was taken over, not built
  // again.
  EXPECT_TRUE(server_->errorLineContaining("database animals: 3 documents (0 added, 0 changed, 0 removed)"));
  initialize(client);
  EXPECT_EQ(searchIds(search(client, "badgers")), std::vector<std::string>{"badger.txt"});
}

TEST_F(ServerProcessTest, AnAddressItCannotListenOnEndsTheServerBeforeAnyIndexIsBuilt) {
  // A port another socket already listens on.
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket has to listen, not just be bound: on Linux a server that sets SO_REUSEADDR could
  // otherwise still bind the same port.
  ASSERT_EQ(::listen(taken, 1), 0);
  // The bind asked for port 0, so the number the system chose has to be read back.
  ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::filesystem::path index = corpus_.root() / ".index";
  ServerProcess server({"--listen", "127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "--database",
                        "animals=" + corpus_.root().string(), "--index-dir", index.string()});
  // Status 1 is for a start that fails on its surroundings; the bad arguments tested below give 2.
  EXPECT_EQ(server.waitForExit(), 1);
  ::close(taken);
  EXPECT_EQ(server.errorOutput().rfind("ferret-server: ", 0), 0u) << server.errorOutput();
  // The summary of a finished index contains this word, so its absence shows that no indexing was
  // reported.
  EXPECT_EQ(server.errorOutput().find("documents"), std::string::npos) << server.errorOutput();
  EXPECT_FALSE(std::filesystem::exists(index)) << "an index was built before the address was tried";
}

TEST_F(ServerProcessTest, SighupBringsTheIndexUpToDateWhileServing) {
  const TestClient client(start());
  initialize(client);
  // A search that matches no document is answered with the catalogue, so the catalogue's id alone
  // means "no hits".
  EXPECT_EQ(searchIds(search(client, "heron")), std::vector<std::string>{std::string(kCatalogueId)});
  corpus_.write("heron.txt", "Herons\nA heron waits by the river.\n");
  std::filesystem::remove(corpus_.root() / "badger.txt");
  server_->signal(SIGHUP);
  // Three documents, one added and one removed, leave three again.
  EXPECT_TRUE(server_->errorLineContaining("database animals: 3 documents (1 added, 0 changed, 1 removed)"));
  // Must be seen before searching, since an earlier search could still be answered from the old
  // index.
  EXPECT_TRUE(server_->errorLineContaining("the databases are up to date"));
  EXPECT_EQ(searchIds(search(client, "herons")), std::vector<std::string>{"heron.txt"});
  EXPECT_EQ(searchIds(search(client, "badger")), std::vector<std::string>{std::string(kCatalogueId)});
  // The same connection goes on, and so does the server.
  EXPECT_EQ(server_->stop(), 0);
}

TEST(ServerArgumentsTest, BadArgumentsPrintUsageAndExitTwo) {
  // Where another option is at fault, a usable database is given too, so that the status cannot
  // come from a missing one. The last case is well formed but names a directory that does not
  // exist.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--database"}, {"--database", "noequals"}, {"--listen", "nohost"},
        {"--fault", "explode", "--database", "a=/tmp"}, {"--idle-timeout", "-3", "--database", "a=/tmp"},
        {"--bogus", "1"}, {"--listen", "127.0.0.1:0", "--database", "a=/nonexistent/ferret"}}) {
    ServerProcess server(arguments);
    EXPECT_EQ(server.waitForExit(), 2) << (arguments.empty() ? "(no arguments)" : arguments[0]);
    EXPECT_NE(server.errorOutput().find("ferret-server"), std::string::npos);
  }
}

TEST(ServerArgumentsTest, HelpPrintsTheUsageAndExitsZero) {
  ServerProcess server({"--help"});
  const auto line = server.nextLine();
  ASSERT_TRUE(line);
  // rfind with position 0 looks only at the start, so the usage must open the line.
  EXPECT_EQ(line->rfind("usage: ferret-server [--listen HOST:PORT] [--database NAME=DIR]...", 0), 0u);
  EXPECT_EQ(server.waitForExit(), 0);
}

}  // namespace
}  // namespace ferret
