// One database made of shards: two local indexes, or one local and one
// served by xapian-tcpsrv on 127.0.0.1, searched as one; a stub database
// file naming them; and a shard that is not there.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/index/catalogue_document.h"
#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "server/answer/request_handler.h"
#include "tests/server/protocol_messages.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

using namespace ferret::testing;

/// A port that was free a moment ago on 127.0.0.1.
std::uint16_t freePort() {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(descriptor);
  return port;
}

/// xapian-tcpsrv serving one database on 127.0.0.1 until the test ends.
class RemoteShard {
 public:
  explicit RemoteShard(const std::string& database) {
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt)
      start(database, freePort());
  }
  /// On a given port (0 when it cannot have it).
  RemoteShard(const std::string& database, std::uint16_t port) { start(database, port); }
  ~RemoteShard() { stop(); }

  /// The port it listens on; 0 when it did not start.
  std::uint16_t port() const { return port_; }

  /// Stops (SIGSTOP) or continues (SIGCONT) it and the processes that serve its connections.
  void signalAll(int number) const {
    if (shard_)
      ::kill(-shard_->pid(), number);
  }

 private:
  void start(const std::string& database, std::uint16_t port) {
    if (port == 0)
      return;
    // Its own process group: it serves each connection in a process of its
    // own, and those end with it. Its output is read until it listens and
    // kept open afterwards: it logs every connection, and would die of SIGPIPE.
    ChildOptions options;
    options.error = ChildError::withOutput;
    options.searchPath = true;
    options.ownProcessGroup = true;
    shard_ = std::make_unique<ChildProcess>(
        "xapian-tcpsrv",
        std::vector<std::string>{"--port", std::to_string(port), "--interface", "127.0.0.1", database}, options);
    std::string pending;
    while (const auto line = readLine(shard_->output(), pending, kWaitMilliseconds)) {
      if (line->find("Listening") != std::string::npos) {
        port_ = port;
        break;
      }
    }
    if (port_ == 0)
      stop();
  }

  void stop() {
    if (shard_)
      shard_->stop(SIGTERM, std::chrono::milliseconds(kWaitMilliseconds));
    shard_.reset();
  }

  std::unique_ptr<ChildProcess> shard_;
  std::uint16_t port_ = 0;
};

class ShardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each part lies in a folder of its own name, so the ids differ.
    north_.write("north/otter.txt", "Otters of the north\nThe otter swims in the cold river among reeds.\n");
    north_.write("north/badger.txt", "Badgers\nThe badger digs.\n");
    south_.write("south/heron.txt", "Herons\nA heron waits in the reeds of the river for fish.\n");
    south_.write("south/otter-notes.txt", "Notes\nAn otter, otters and more otters in the river.\n");
    ServedDatabases parts({{"north", north_.root(), ""}, {"south", south_.root(), ""}}, index_.root());
    std::string error;
    ASSERT_TRUE(parts.update({}, {}, error)) << error;
    shards_ = {parts.indexPath(0).string(), parts.indexPath(1).string()};
  }

  std::string shardPath(const std::string& name) const {
    return name == "north" ? shards_[0] : name == "south" ? shards_[1] : (index_.root() / name).string();
  }

  /// Serves spec as database "all" and opens a searcher on it.
  void serve(const std::string& spec) {
    served_ = std::make_unique<ServedDatabases>(std::vector<DatabaseOption>{{"all", "", spec}}, index_.root());
    std::string error;
    ASSERT_TRUE(served_->update({}, {}, error)) << error;
    searcher_ = served_->openSearcher(error);
    ASSERT_TRUE(searcher_) << error;
  }

  std::vector<std::string> ids(const std::string& question, const std::vector<std::string>& relevant = {}) {
    std::string error;
    const auto ranked = searcher_->first()->search(question, relevant, 100, error);
    EXPECT_TRUE(ranked) << error;
    std::vector<std::string> found;
    for (const ScoredDocument& scored : ranked.value_or(std::vector<ScoredDocument>{}))
      found.push_back(scored.record.id);
    return found;
  }

  /// What a client sees: the search, a retrieval from each shard, the catalogue.
  void checkSearchedAsOne() {
    const auto river = ids("river");
    EXPECT_EQ(river.size(), 3u);
    const auto otters = ids("otters");
    ASSERT_EQ(otters.size(), 2u);
    EXPECT_EQ(otters[0], "south/otter-notes.txt");  // three otters in a short note beat one
    EXPECT_EQ(otters[1], "north/otter.txt");

    RequestHandler handler(*searcher_);
    ConnectionLimits limits;
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"north/badger.txt", "Badgers"}, {"south/heron.txt", "Herons"}}) {
      const HandledRequest handled = handler.handle(retrievalRequestBytes("all", id, 0, static_cast<std::int32_t>(text.size())), limits);
      ASSERT_TRUE(handled.body);
      const auto response = decodeSearch(*handled.body);
      ASSERT_TRUE(response && response->userInformation && response->userInformation->texts) << id;
      EXPECT_EQ(idText(response->userInformation->texts[0]->documentText), text);
    }
    const std::string& catalogue = searcher_->first()->catalogue();
    EXPECT_EQ(catalogue.rfind("Catalog for database all: 4 documents\n\nnorth/badger.txt\n", 0), 0u) << catalogue;
    EXPECT_NE(catalogue.find("south/otter-notes.txt\n    Notes (TEXT,"), std::string::npos) << catalogue;
  }

  TempCorpus north_, south_, index_;
  std::vector<std::string> shards_;  // the index of north, of south
  std::unique_ptr<ServedDatabases> served_;
  std::unique_ptr<Searcher> searcher_;
};

TEST_F(ShardTest, TwoLocalShardsAreSearchedAsOne) {
  serve(shardPath("north") + "," + shardPath("south"));
  checkSearchedAsOne();
}

TEST_F(ShardTest, ALocalShardAndOneThroughXapianTcpsrv) {
  const RemoteShard remote(shardPath("south"));
  ASSERT_NE(remote.port(), 0) << "xapian-tcpsrv (Debian xapian-tools) did not start";
  serve(shardPath("north") + ",tcp:127.0.0.1:" + std::to_string(remote.port()));
  checkSearchedAsOne();
  // Feedback reaches across: the remote heron note, marked relevant, gives
  // terms ("reeds") that find a local document without the typed word.
  EXPECT_EQ(ids("fish"), std::vector<std::string>{"south/heron.txt"});
  const auto fed = ids("fish", {"south/heron.txt"});
  ASSERT_FALSE(fed.empty());
  EXPECT_EQ(fed[0], "south/heron.txt");
  EXPECT_NE(std::find(fed.begin(), fed.end(), "north/otter.txt"), fed.end());
}

TEST_F(ShardTest, ASearchReconnectsToAShardServerThatCameBack) {
  auto remote = std::make_unique<RemoteShard>(shardPath("south"));
  const std::uint16_t port = remote->port();
  ASSERT_NE(port, 0);
  serve(shardPath("north") + ",tcp:127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(ids("heron"), std::vector<std::string>{"south/heron.txt"});

  remote.reset();
  std::string error;
  EXPECT_FALSE(searcher_->first()->search("heron", {}, 10, error)) << "the shard is gone";
  EXPECT_FALSE(error.empty());
  RequestHandler handler(*searcher_);
  ConnectionLimits limits;
  const HandledRequest handled = handler.handle(searchRequestBytes("all", "heron"), limits);
  ASSERT_TRUE(handled.body);
  const auto response = decodeSearch(*handled.body);
  ASSERT_TRUE(response && response->userInformation && response->userInformation->diagnostics);
  EXPECT_STREQ(response->userInformation->diagnostics[0]->text, "Cannot search database: all");

  remote = std::make_unique<RemoteShard>(shardPath("south"), port);
  ASSERT_EQ(remote->port(), port) << "the port was taken meanwhile";
  EXPECT_EQ(ids("heron"), std::vector<std::string>{"south/heron.txt"});
}

TEST_F(ShardTest, AStubDatabaseFileNamesTheShards) {
  const std::string stub = (index_.root() / "all.stub").string();
  std::ofstream(stub) << "auto " << shardPath("north") << "\nauto " << shardPath("south") << "\n";
  serve(stub);
  checkSearchedAsOne();
}

TEST_F(ShardTest, AShardThatIsNotThereFailsTheStart) {
  for (const std::string& spec : {shardPath("north") + ",tcp:127.0.0.1:" + std::to_string(freePort()),
                                  shardPath("north") + "," + shardPath("nowhere"), std::string("tcp:nohost")}) {
    ServedDatabases served({{"all", "", spec}}, index_.root());
    std::string error;
    EXPECT_FALSE(served.update({}, {}, error)) << spec;
    EXPECT_NE(error.find("database all: "), std::string::npos) << error;
  }
}

/// The answer a client got: the ids, or the diagnostic's code and text.
std::string answerSummary(const Received& received) {
  const auto response = decodeSearch(received.body);
  if (!received.complete || !response || !response->userInformation)
    return "(no answer)";
  if (response->userInformation->diagnostics)
    return std::string(response->userInformation->diagnostics[0]->code) + " " +
           response->userInformation->diagnostics[0]->text;
  std::string ids;
  for (DocumentHeader** header = response->userInformation->headers; header && *header; ++header)
    ids += idText((*header)->documentId) + " ";
  return ids;
}

TEST_F(ShardTest, AStoppedShardServerStallsNoOtherDatabaseAndAnswersCannotSearchInTime) {
  RemoteShard remote(shardPath("south"));
  ASSERT_NE(remote.port(), 0);
  ServerProcess server({"--listen", "127.0.0.1:0", "--database", "near=" + north_.root().string(), "--database",
                        "far=xapian:tcp:127.0.0.1:" + std::to_string(remote.port()), "--index-dir",
                        (index_.root() / "own").string(), "--threads", "2", "--shard-timeout", "2000"});
  const std::uint16_t port = server.waitUntilListening();
  ASSERT_NE(port, 0);
  {
    const TestClient client(port);
    client.send(searchRequestBytes("far", "heron"));
    ASSERT_EQ(answerSummary(client.receive()), "south/heron.txt ");
  }
  remote.signalAll(SIGSTOP);
  // More searches of the stopped shard than there are workers.
  std::vector<std::unique_ptr<TestClient>> stuck;
  for (int i = 0; i < 4; ++i) {
    stuck.push_back(std::make_unique<TestClient>(port));
    stuck.back()->send(searchRequestBytes("far", "heron"));
  }
  ::usleep(300 * 1000);  // time for the loop to hand them to the workers (if not, the test proves less)
  const TestClient local(port);
  local.send(searchRequestBytes("near", "otter"));
  EXPECT_EQ(answerSummary(local.receive()), "north/otter.txt ") << "the local database answers";
  for (const auto& client : stuck)
    EXPECT_FALSE(client->hasData()) << "answered before the shard's timeout";
  for (const auto& client : stuck)
    EXPECT_EQ(answerSummary(client->receive()), "06 Cannot search database: far");
  remote.signalAll(SIGCONT);
  // Once its timeout has passed, the shard is tried again and answers.
  std::string summary;
  for (int attempt = 0; attempt < 40 && summary != "south/heron.txt "; ++attempt) {
    if (attempt > 0)
      ::usleep(250 * 1000);
    const TestClient again(port);
    again.send(searchRequestBytes("far", "heron"));
    summary = answerSummary(again.receive());
  }
  EXPECT_EQ(summary, "south/heron.txt ");
  EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace ferret
