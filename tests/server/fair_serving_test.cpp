// The real ferret-server's loop under clients that do not play along:
// pipelining, never reading, sending slowly, opening many connections, and
// a process out of descriptors; the slow fault mode and --config.

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/resource.h>

#include <dirent.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/protocol_messages.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

using namespace ferret::testing;

/// The highest open descriptor of process pid.
int highestDescriptor(pid_t pid) {
  int highest = -1;
  const std::string path = "/proc/" + std::to_string(pid) + "/fd";
  if (DIR* directory = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(directory))
      if (entry->d_name[0] != '.')
        highest = std::max(highest, std::atoi(entry->d_name));
    ::closedir(directory);
  }
  return highest;
}

/// Sets the descriptor limit of the running process pid.
void limitDescriptors(pid_t pid, rlim_t limit) {
  rlimit current{};
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &current), 0);
  const rlimit lowered{limit, current.rlim_max};
  ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &lowered, nullptr), 0);
}

class FairServingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_.write("otter.txt", "Otters of the river\nThe otter swims and the otter eats fish.\n");
    corpus_.write("badger.txt", "Badgers\nThe badger digs a sett under the oak.\n");
  }

  std::vector<std::string> arguments(std::vector<std::string> extra = {}) const {
    std::vector<std::string> all{"--listen", "127.0.0.1:0", "--database", "animals=" + corpus_.root().string(),
                                 "--index-dir", index_.root().string()};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  std::uint16_t start(std::vector<std::string> extra = {}) {
    server_.emplace(arguments(std::move(extra)));
    return server_->waitUntilListening();
  }

  static void initialize(const TestClient& client) {
    client.send(initializeRequestBytes());
    const Received received = client.receive();
    ASSERT_TRUE(received.complete);
    EXPECT_TRUE(decodeInitialize(received.body));
  }

  static std::string firstId(const Received& received) {
    const auto response = decodeSearch(received.body);
    if (!response || !response->userInformation || !response->userInformation->headers ||
        !response->userInformation->headers[0])
      return "!none";
    return idText(response->userInformation->headers[0]->documentId);
  }

  /// The log lines up to and including the next one containing text.
  std::vector<std::string> linesUntil(const std::string& text) {
    std::vector<std::string> lines;
    while (const auto line = server_->nextLine()) {
      lines.push_back(*line);
      if (line->find(text) != std::string::npos)
        return lines;
    }
    ADD_FAILURE() << "no log line containing " << text;
    return lines;
  }

  TempCorpus corpus_;
  TempCorpus index_;
  std::optional<ServerProcess> server_;
};

TEST_F(FairServingTest, PipelinedRequestsAreAllAnsweredInOrder) {
  const TestClient client(start());
  initialize(client);
  // In one write: the server must answer the whole backlog without waiting
  // for another event from this client.
  const std::vector<std::string> words{"otter", "badger", "otter otter", "sett", "fish"};
  const std::vector<std::string> expected{"otter.txt", "badger.txt", "otter.txt", "badger.txt", "otter.txt"};
  std::string backlog;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round)
    for (const std::string& word : words)
      backlog += TestClient::framed(searchRequestBytes("animals", word));
  client.sendRaw(backlog);
  for (int round = 0; round < kRounds; ++round)
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Received received = client.receive();
      ASSERT_TRUE(received.complete) << "answer " << round * words.size() + i;
      EXPECT_EQ(firstId(received), expected[i]) << "answer " << round * words.size() + i;
    }
}

TEST_F(FairServingTest, EndOfInputStillAnswersWhatWasSent) {
  const TestClient client(start());
  client.sendRaw(TestClient::framed(initializeRequestBytes()) + TestClient::framed(searchRequestBytes("animals", "sett")));
  client.shutdownOutput();
  EXPECT_TRUE(decodeInitialize(client.receive().body));
  EXPECT_EQ(firstId(client.receive()), "badger.txt");
  EXPECT_TRUE(client.closedByServer());
}

TEST_F(FairServingTest, ClientThatNeverReadsIsNotReadWithoutBound) {
  const std::uint16_t port = start();
  const TestClient greedy(port);
  std::string block;
  while (block.size() < 64 * 1024)
    block += TestClient::framed(searchRequestBytes("animals", "otter"));
  // Push requests until the server stops taking them; a server that kept
  // reading would take all of them. The log is read beside, so that the
  // server never waits for its standard output.
  std::atomic<bool> pushing = true;
  std::thread logReader([&] {
    while (pushing)
      server_->nextLine(50);
  });
  constexpr std::size_t kOffered = 256u * 1024 * 1024;
  std::size_t sent = 0;
  while (sent < kOffered) {
    pollfd watched{greedy.descriptor(), POLLOUT, 0};
    if (::poll(&watched, 1, 1000) <= 0)
      break;  // not writable for a second: the server has stopped reading
    const std::size_t offset = sent % block.size();
    sent += greedy.sendWithoutWaiting(block.substr(offset));
  }
  pushing = false;
  logReader.join();
  EXPECT_LT(sent, kOffered / 8);
  // Everybody else is still served.
  const TestClient other(port);
  initialize(other);
  other.send(searchRequestBytes("animals", "sett"));
  EXPECT_EQ(firstId(other.receive()), "badger.txt");
}

TEST_F(FairServingTest, ConnectionCapHoldsFurtherClientsUntilOneCloses) {
  const std::uint16_t port = start({"--max-connections", "2"});
  auto first = std::make_unique<TestClient>(port);
  const TestClient second(port);
  first->send(initializeRequestBytes());  // neither ever reads
  second.send(initializeRequestBytes());
  int answered = 0;
  bool paused = false;
  while (answered < 2 || !paused) {
    const auto line = server_->nextLine();
    ASSERT_TRUE(line);
    answered += line->find(" init ") != std::string::npos ? 1 : 0;
    paused = paused || line->find("accept paused: 2 connections") != std::string::npos;
  }
  const TestClient waiting(port);
  waiting.send(initializeRequestBytes());
  second.send(searchRequestBytes("animals", "otter"));
  for (const std::string& line : linesUntil(" search "))
    EXPECT_EQ(line.find(" init "), std::string::npos) << "a client beyond the cap was served: " << line;
  first.reset();
  const Received received = waiting.receive();
  ASSERT_TRUE(received.complete);
  EXPECT_TRUE(decodeInitialize(received.body));
}

TEST_F(FairServingTest, OutOfDescriptorsPausesAcceptingUntilAConnectionCloses) {
  const std::uint16_t port = start();
  {
    // Every path of an answer taken once before descriptors run short: the
    // sanitizers need a pipe the first time they check a type.
    const TestClient warmUp(port);
    initialize(warmUp);
    warmUp.send(searchRequestBytes("animals", "otter"));
    EXPECT_TRUE(warmUp.receive().complete);
    EXPECT_TRUE(server_->lineContaining(" search "));
  }
  // Two descriptors above the highest, and whatever gaps there are below it.
  limitDescriptors(server_->pid(), static_cast<rlim_t>(highestDescriptor(server_->pid()) + 3));
  std::vector<std::unique_ptr<TestClient>> clients;
  bool paused = false;
  while (!paused && clients.size() < 200) {
    clients.push_back(std::make_unique<TestClient>(port));
    clients.back()->send(initializeRequestBytes());  // never read
    const auto line = server_->nextLine();
    ASSERT_TRUE(line) << server_->errorOutput();
    paused = line->find("accept paused: Too many open files") != std::string::npos;
    if (!paused) {
      EXPECT_NE(line->find(" init "), std::string::npos) << *line;
    }
  }
  ASSERT_TRUE(paused);
  ASSERT_GE(clients.size(), 2u);
  clients.front().reset();
  const Received received = clients.back()->receive();

  ASSERT_TRUE(received.complete);
  EXPECT_TRUE(decodeInitialize(received.body));
}

TEST_F(FairServingTest, PerPeerCapClosesTheExtraConnectionsOfOneAddressOnly) {
  const std::uint16_t port = start({"--max-per-peer", "2"});
  const TestClient one(port, "127.0.0.1");
  const auto two = std::make_unique<TestClient>(port, "127.0.0.1");
  initialize(one);
  initialize(*two);
  const TestClient third(port, "127.0.0.1");
  EXPECT_TRUE(third.closedByServer());
  EXPECT_TRUE(server_->lineContaining("closed: 2 connections from 127.0.0.1"));
  const TestClient elsewhere(port, "127.0.0.2");
  initialize(elsewhere);
  // Once one of the two has gone, the address may connect again.
  two->sendRaw("not a header at all");
  EXPECT_TRUE(server_->lineContaining("closed: not a transport header"));
  const TestClient again(port, "127.0.0.1");
  initialize(again);
}

TEST_F(FairServingTest, SlowSenderIsClosedByTheIdleTimeout) {
  const TestClient client(start({"--idle-timeout", "1"}));
  // A byte every 100 ms: a header announcing a body that never completes.
  const std::string header = TestClient::framed(Bytes(60000, 0)).substr(0, kTransportHeaderSize);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  bool closed = false;
  for (std::size_t i = 0; !closed && std::chrono::steady_clock::now() < deadline; ++i) {
    client.sendWithoutWaiting(i < header.size() ? header.substr(i, 1) : std::string(1, 'x'));
    pollfd watched{client.descriptor(), POLLIN, 0};
    char byte;
    closed = ::poll(&watched, 1, 100) > 0 && ::recv(client.descriptor(), &byte, 1, 0) <= 0;
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(server_->lineContaining("closed: idle for 1 s"));
}

TEST_F(FairServingTest, FailingPollEndsTheServerWithAMessage) {
  const std::uint16_t port = start();
  const TestClient client(port);
  initialize(client);
  // poll refuses more entries than the descriptor limit allows.
  limitDescriptors(server_->pid(), 3);
  client.send(initializeRequestBytes());
  EXPECT_EQ(server_->waitForExit(), 1);
  EXPECT_NE(server_->errorOutput().find("ferret-server: poll failed"), std::string::npos);
}

TEST_F(FairServingTest, SlowFaultSendsSearchAnswersAtItsRate) {
  const std::uint16_t port = start({"--fault", "slow:1000"});
  const TestClient client(port);
  initialize(client);  // initializations go at full speed
  client.send(searchRequestBytes("animals", "otter"));
  ASSERT_TRUE(client.readByte());
  int available = 0;
  ASSERT_EQ(::ioctl(client.descriptor(), FIONREAD, &available), 0);
  // One step of a twentieth of the rate at a time.
  EXPECT_LT(available, 100);
  std::string rest;
  while (rest.size() < static_cast<std::size_t>(kTransportHeaderSize - 1))
    if (const auto byte = client.readByte())
      rest.push_back(*byte);
    else
      break;
  ASSERT_EQ(rest.size(), static_cast<std::size_t>(kTransportHeaderSize - 1));
  const auto length = static_cast<std::size_t>(readTransportHeader(("0" + rest).c_str()));
  Bytes body;
  while (body.size() < length)
    if (const auto byte = client.readByte())
      body.push_back(static_cast<std::uint8_t>(*byte));
    else
      break;
  Received received;
  received.body = body;
  EXPECT_EQ(firstId(received), "otter.txt");
  EXPECT_TRUE(server_->lineContaining("fault=slow"));

  // A client may give up in the middle of a transfer; the others go on.
  {
    const TestClient quitter(port);
    quitter.send(searchRequestBytes("animals", "badger"));
    ASSERT_TRUE(quitter.readByte());
  }
  const TestClient next(port);
  initialize(next);
}

TEST_F(FairServingTest, ConfigFileServesTheSameAsTheOptions) {
  const std::filesystem::path config = corpus_.root().parent_path() / (corpus_.root().filename().string() + ".conf");
  {
    std::ofstream file(config);
    file << "# the animals, from a file\n\n"
         << "listen 127.0.0.1:0\n"
         << "database animals " << corpus_.root().filename().string() << "\n"  // relative to the file
         << "idle-timeout 60\n"
         << "index-dir " << index_.root().string() << "\n";
  }
  std::vector<Bytes> answers[2];
  const std::vector<std::vector<std::string>> starts{arguments({"--idle-timeout", "60"}), {"--config", config.string()}};
  for (std::size_t i = 0; i < starts.size(); ++i) {
    server_.emplace(starts[i]);
    const TestClient client(server_->waitUntilListening());
    for (const Bytes& request : {initializeRequestBytes(), searchRequestBytes("animals", "otter river"),
                                 retrievalRequestBytes("animals", "badger.txt", 0, 20)}) {
      client.send(request);
      answers[i].push_back(client.receive().body);
    }
  }
  std::filesystem::remove(config);
  ASSERT_EQ(answers[0].size(), 3u);
  EXPECT_FALSE(answers[0][1].empty());
  EXPECT_EQ(answers[0], answers[1]);
}

}  // namespace
}  // namespace ferret
