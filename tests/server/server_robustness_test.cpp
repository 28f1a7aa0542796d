// The real ferret-server when things go wrong around it: killed in the
// middle of its first build, started twice at once on one index directory,
// an index directory it cannot make, a shard it cannot reach, indexes of
// databases it no longer serves, a log that nobody reads, a refresh that fails.

#include <poll.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "server/index/index_location.h"
#include "tests/server/protocol_messages.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;
using namespace ferret::testing;

/// The number N of "(N added" in a summary line, or -1.
int addedIn(const std::string& text) {
  // Takes the first summary in the text: "3 documents (3 added, 0 changed, 0 removed)" gives 3.
  // The opening bracket keeps other numbers before it from matching.
  std::smatch match;
  return std::regex_search(text, match, std::regex(R"(\((\d+) added)")) ? std::stoi(match[1]) : -1;
}

// Gives each test a corpus and a separate index directory, but no server: the tests start one or
// more processes themselves, since several need a second run, or two at once, on the same index.
class ServerRobustnessTest : public ::testing::Test {
 protected:
  std::vector<std::string> arguments(std::vector<std::string> extra = {}) const {
    // The index directory comes last, and a test that calls this without extras replaces it
    // through back(). Anything added behind it would break that test.
    std::vector<std::string> all{"--listen", "127.0.0.1:0", "--database", "birds=" + corpus_.root().string(),
                                 "--index-dir", index_.root().string()};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  // Puts 100 files in each folder, so bird1299 lies in part12. The number is part of the text,
  // which makes every document different.
  void writeFiles(int count) const {
    for (int i = 0; i < count; ++i)
      corpus_.write("part" + std::to_string(i / 100) + "/bird" + std::to_string(i) + ".txt",
                    "heron number " + std::to_string(i) + "\n");
  }

  TempCorpus corpus_;
  TempCorpus index_;
};

TEST_F(ServerRobustnessTest, AFirstBuildKilledOnTheWayIsTakenUpByTheNextStart) {
  writeFiles(1300);
  {
    ServerProcess first(arguments({"--index-only"}));
    // Progress is reported at 1000 files, so 1300 leaves work to be interrupted. Killing before
    // this line could leave nothing committed.
    ASSERT_TRUE(first.errorLineContaining("1000 of 1300 files indexed"));
    // SIGKILL cannot be caught, so the server gets no chance to finish or tidy its index.
    first.signal(SIGKILL);
    // The first process must be gone before the second starts, or the two would meet on one index.
    first.waitForExit();
  }
  ServerProcess second(arguments({"--index-only"}));
  EXPECT_EQ(second.waitForExit(), 0);
  const std::string output = second.errorOutput();
  EXPECT_NE(output.find("database birds: 1300 documents"), std::string::npos) << output;
  const int added = addedIn(output);
  // -1 would mean that no summary was printed. 0 is allowed, because the first run may have
  // finished before the signal reached it.
  EXPECT_GE(added, 0) << output;
  EXPECT_LE(added, 300) << "the first 1000 were committed before the progress line";
}

TEST_F(ServerRobustnessTest, TwoServersStartedAtOnceOnOneIndexBothServeTheFinishedIndex) {
  writeFiles(1500);
  ServerProcess one(arguments());
  ServerProcess two(arguments());
  // Both must be listening before their output is compared, so that both summaries have been
  // written.
  ASSERT_NE(one.waitUntilListening(), 0);
  ASSERT_NE(two.waitUntilListening(), 0);
  const std::string first = one.errorOutput();
  const std::string second = two.errorOutput();
  EXPECT_NE(first.find("1500 documents"), std::string::npos) << first;
  EXPECT_NE(second.find("1500 documents"), std::string::npos) << second;
  // The expected split is 1500 and 0, in either order. Two full builds would give 3000, and a
  // missing summary counts as -1 and spoils the sum too.
  EXPECT_EQ(addedIn(first) + addedIn(second), 1500) << "one builds, the other finds it built:\n" << first << second;
  // npos is the largest value of its unsigned type, so the sum wraps round, and so does the right
  // side. They are equal only when neither output contains the word.
  EXPECT_EQ(first.find("afresh") + second.find("afresh"), 2 * std::string::npos);
  EXPECT_EQ(one.stop(), 0);
  EXPECT_EQ(two.stop(), 0);
}

TEST_F(ServerRobustnessTest, AnIndexDirectoryThatCannotBeMadeNamesTheRealCause) {
  writeFiles(1);
  const fs::path file = index_.root() / "plain-file";
  // The temporary stream closes at the end of this statement, so the file is there before the
  // server starts. A directory cannot be made below a plain file, which gives the system error
  // checked at the end.
  std::ofstream(file) << "not a directory";
  std::vector<std::string> all = arguments();
  all.back() = (file / "index").string();
  ServerProcess server(all);
  EXPECT_EQ(server.waitForExit(), 2);
  const std::string output = server.errorOutput();
  EXPECT_NE(output.find("cannot make the index directory " + (file / "index").string()), std::string::npos)
      << output;
  EXPECT_NE(output.find("Not a directory"), std::string::npos) << output;
}

TEST_F(ServerRobustnessTest, AShardThatCannotBeOpenedEndsTheStartWithStatusOne) {
  writeFiles(1);
  ServerProcess server(arguments({"--database", "far=xapian:" + (index_.root() / "no-such-shard").string()}));
  // Status 1, unlike the 2 for an index directory that cannot be made.
  EXPECT_EQ(server.waitForExit(), 1);
  EXPECT_NE(server.errorOutput().find("database far:"), std::string::npos);
}

TEST_F(ServerRobustnessTest, PruneRemovesTheIndexesOfDatabasesNoLongerServed) {
  writeFiles(3);
  TempCorpus other;
  other.write("gone.txt", "gone\n");
  {
    ServerProcess both(arguments({"--index-only", "--database", "old=" + other.root().string()}));
    // The first run has to be over, and successful, so that an index of the old database really
    // exists to be removed.
    ASSERT_EQ(both.waitForExit(), 0);
  }
  const fs::path oldIndex = indexPathFor(index_.root(), "old", other.root());
  const fs::path birdsIndex = indexPathFor(index_.root(), "birds", corpus_.root());
  ASSERT_TRUE(fs::exists(oldIndex));
  // A file that is no index, placed among the indexes: pruning must leave it alone.
  std::ofstream(index_.root() / "notes-of-mine.txt") << "not an index\n";
  {
    // The same databases without the option, to show that dropping a database does not by itself
    // delete its index.
    ServerProcess without(arguments({"--index-only"}));
    ASSERT_EQ(without.waitForExit(), 0);
    EXPECT_TRUE(fs::exists(oldIndex)) << "only --prune removes";
  }
  ServerProcess pruning(arguments({"--prune"}));
  ASSERT_NE(pruning.waitUntilListening(), 0);
  // Waiting for this line first makes sure the removal is done before the directory is looked at.
  EXPECT_TRUE(pruning.errorLineContaining("removed the index " + oldIndex.string()));
  EXPECT_FALSE(fs::exists(oldIndex));
  EXPECT_TRUE(fs::exists(birdsIndex));
  EXPECT_TRUE(fs::exists(index_.root() / "notes-of-mine.txt"));
  EXPECT_EQ(pruning.stop(), 0);
}

TEST_F(ServerRobustnessTest, ALogThatNobodyReadsStopsNoAnswerAndTheDropsAreCounted) {
  writeFiles(1);
  ServerProcess server(arguments());
  const std::uint16_t port = server.waitUntilListening();
  ASSERT_NE(port, 0);
  // From here on the test reads nothing of the log: the pipe fills at 64 KiB
  // (some 3000 lines), the log's queue then, and the answers must go on.
  constexpr int kRequests = 9000;
  const TestClient client(port);
  // One request with its transport header, repeated into a single string, so that requests are
  // sent without waiting for their answers.
  const std::string one = TestClient::framed(initializeRequestBytes());
  std::string all;
  for (int i = 0; i < kRequests; ++i)
    all += one;
  std::size_t sent = 0;
  std::string received;
  int answered = 0;
  // Bounds the loop: a server blocked on its log would otherwise hang the test instead of failing
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (answered < kRequests && std::chrono::steady_clock::now() < deadline) {
    // Takes what the socket accepts now, perhaps only part, and sent remembers where to go on. A
    // blocking send could lock both sides, each waiting for the other to read.
    if (sent < all.size())
      sent += client.sendWithoutWaiting(all.substr(sent, 65536));
    pollfd watched{client.descriptor(), POLLIN, 0};
    // Nothing arrived within a second, so go round again to send more or meet the deadline.
    if (::poll(&watched, 1, 1000) <= 0)
      continue;
    char buffer[65536];
    const ssize_t n = ::recv(client.descriptor(), buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0) << "the server closed after " << answered << " answers";
    received.append(buffer, static_cast<std::size_t>(n));
    // One read may bring several answers or end inside one. Only whole messages are counted; a
    // body of 100 bytes needs 125 with its header, and anything shorter waits for the next read.
    while (received.size() >= static_cast<std::size_t>(kTransportHeaderSize)) {
      const auto length = static_cast<std::size_t>(readTransportHeader(received.data()));
      if (received.size() < kTransportHeaderSize + length)
        break;
      received.erase(0, kTransportHeaderSize + length);
      ++answered;
    }
  }
  EXPECT_EQ(answered, kRequests);
  // Now read the log: what could not wait was dropped, and counted.
  EXPECT_TRUE(server.lineContaining("lines dropped"));
  EXPECT_EQ(server.stop(), 0);
}

TEST_F(ServerRobustnessTest, ARefreshThatFailsReportsTheFailureAndNoSuccess) {
  writeFiles(2);
  ServerProcess server(arguments());
  ASSERT_NE(server.waitUntilListening(), 0);
  // Takes the documents away under the running server, so that the refresh asked for next has to
  // fail.
  fs::remove_all(corpus_.root());
  server.signal(SIGHUP);
  // Both outcomes begin with these words: "up to date" on success, "not all up to date" on
  // failure. Whichever comes first is caught, so a false success fails the next check at once.
  const auto line = server.errorLineContaining("the databases are");
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("not all up to date"), std::string::npos) << *line;
  fs::create_directories(corpus_.root());
  // A failed refresh does not end the server: it still stops on request with status 0.
  EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace ferret
