// The pieces of the server loop without the program: the slow fault's pace,
// the batches the workers answer, the configuration file, and the loop
// itself in this process with answer functions that the test holds up.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

#include "server/config_file.h"
#include "server/net/listener.h"
#include "server/net/request_answering.h"
#include "server/net/send_pace.h"
#include "server/net/server_loop.h"
#include "server/server_options.h"
#include "tests/server/indexed_corpus.h"
#include "tests/server/protocol_messages.h"
#include "tests/server/server_process.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

using namespace ferret::testing;
using std::chrono::milliseconds;

// A send rate in bytes a second, the bytes allowed at once at that rate, and the wait that follows
// once they are sent.
struct PaceCase {
  std::uint32_t rate;
  std::size_t step;
  milliseconds waitAfterStep;
};

class SendPaceTest : public ::testing::TestWithParam<PaceCase> {};

// The times are passed in and computed from start, so the test checks waits of up to a second
// without sleeping.
TEST_P(SendPaceTest, OneStepThenAWaitForIt) {
  SendPace pace(GetParam().rate);
  const auto start = ServerClock::now();
  EXPECT_EQ(pace.allowance(start), GetParam().step);
  pace.sent(GetParam().step, start);
  EXPECT_EQ(pace.next() - start, GetParam().waitAfterStep);
  EXPECT_EQ(pace.allowance(pace.next() - milliseconds(1)), 0u);
  EXPECT_EQ(pace.allowance(pace.next()), GetParam().step);
  pace.sent(1, pace.next());  // fewer bytes than a step wait less
  // At rate 1 the single byte is a whole step and takes the full second wait, 2000 ms in total, so
  // the bound must allow equality.
  EXPECT_LE(pace.next() - start, GetParam().waitAfterStep * 2);
}

// A step is a twentieth of the rate but at least one byte, and the wait is step divided by rate:
// 1000 gives 50 bytes and 50 ms, while 10 gives 1 byte and 100 ms.
INSTANTIATE_TEST_SUITE_P(Rates, SendPaceTest, ::testing::Values(
    PaceCase{1, 1, milliseconds(1000)},       // below one step a second: a byte a time
    PaceCase{10, 1, milliseconds(100)},
    PaceCase{100, 5, milliseconds(50)},
    PaceCase{1000, 50, milliseconds(50)},
    PaceCase{20000, 1000, milliseconds(50)}));

/// An answer function that sends back a body of the request's first byte
/// after the header repeated size times; an empty request body gets no answer.
RequestAnswer echoAnswer(std::size_t size) {
  // The size is captured by value because the returned function outlives this call.
  return [size](std::span<const std::uint8_t> body, ConnectionLimits&, bool) {
    HandledRequest handled;
    handled.summary.kind = RequestKind::kMalformed;
    if (!body.empty())
      handled.body = ResponseBody(size, body[0]);
    return handled;
  };
}

// The header is filler that does not announce bodySize. A bodySize of 0 leaves the header alone,
// which echoAnswer leaves without an answer.
RequestMessage messageOf(char tag, std::size_t bodySize = 1) {
  RequestMessage message(static_cast<std::size_t>(kTransportHeaderSize), '0');
  message.insert(message.end(), bodySize, static_cast<std::uint8_t>(tag));
  return message;
}

TEST(AnswerRequestsTest, AnswersInOrderUntilTheBoundAndLeavesTheRest) {
  FaultBudget budget(FaultMode{});
  AnswerJob job{7, "peer", {messageOf('a'), messageOf('b'), messageOf('c'), messageOf('d')}, {}};
  // Each answer is 25 + 100 bytes: after two the bound of 200 is passed.
  const AnswerBatch batch = answerRequests(std::move(job), echoAnswer(100), budget, 200);
  EXPECT_EQ(batch.connection, 7u);
  // The bound is tested between answers and does not cap the total: 125 bytes are below 200, so a
  // second answer is made, and 250 bytes end the batch.
  ASSERT_EQ(batch.answers.size(), 2u);
  EXPECT_EQ(batch.answers[0].bytes[kTransportHeaderSize], 'a');
  EXPECT_EQ(batch.answers[1].bytes[kTransportHeaderSize], 'b');
  ASSERT_EQ(batch.unanswered.size(), 2u);
  // Unanswered requests come back whole, header included, so they can be answered in a later
  // batch.
  EXPECT_EQ(batch.unanswered[0], messageOf('c'));
  EXPECT_EQ(batch.logLines.size(), 2u);
  EXPECT_FALSE(batch.close);
}

TEST(AnswerRequestsTest, AnAnswerThatDoesNotFitClosesAndDropsTheRest) {
  FaultBudget budget(FaultMode{});
  // The middle request has no body, so echoAnswer returns no answer for it, and the batch reports
  // that as one that does not fit.
  AnswerJob job{1, "peer", {messageOf('a'), messageOf('x', 0), messageOf('c')}, {}};
  const AnswerBatch batch = answerRequests(std::move(job), echoAnswer(10), budget, 1000);
  EXPECT_EQ(batch.answers.size(), 1u);
  EXPECT_TRUE(batch.close);
  // Unlike requests left over at the bound, the third one is dropped, since its connection is
  // about to close.
  EXPECT_TRUE(batch.unanswered.empty());
  EXPECT_NE(batch.logLines.back().find("closed: the answer does not fit"), std::string::npos);
}

TEST(AnswerRequestsTest, AnAnswerThatThrowsClosesTheConnectionOnly) {
  FaultBudget budget(FaultMode{});
  const RequestAnswer throwing = [](std::span<const std::uint8_t> body, ConnectionLimits& limits,
                                    bool refuse) -> HandledRequest {
    // Reading body[0] requires a body that is not empty; each request in this test has one byte.
    if (body[0] == 'x')
      throw std::runtime_error("index gone");
    return echoAnswer(3)(body, limits, refuse);
  };
  const AnswerBatch batch = answerRequests({1, "peer", {messageOf('a'), messageOf('x'), messageOf('c')}, {}},
                                           throwing, budget, 1000);
  // The exception stays inside answerRequests, and the answer made before it is kept for sending.
  EXPECT_EQ(batch.answers.size(), 1u);
  EXPECT_TRUE(batch.close);
  EXPECT_EQ(batch.logLines.back(), "peer closed: the answer failed");
}

TEST(AnswerRequestsTest, StallAndCloseAfterResponseEndTheBatch) {
  // A stall ends the batch before its first answer, so there is nothing to send.
  FaultBudget stall(*parseFaultMode("stall"));
  const AnswerBatch stalled = answerRequests({1, "peer", {messageOf('a'), messageOf('b')}, {}}, echoAnswer(5), stall, 1000);
  EXPECT_TRUE(stalled.stalled);
  EXPECT_TRUE(stalled.answers.empty());

  FaultBudget close(*parseFaultMode("close-after-response"));
  // Here the first answer is still delivered; the close then takes effect before the second
  // request is answered.
  const AnswerBatch closed = answerRequests({1, "peer", {messageOf('a'), messageOf('b')}, {}}, echoAnswer(5), close, 1000);
  EXPECT_TRUE(closed.close);
  EXPECT_EQ(closed.answers.size(), 1u);
}

/// Everything readable on descriptor now.
std::vector<std::uint8_t> drain(int descriptor) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  // MSG_DONTWAIT makes recv fail when nothing is pending, which ends the loop just as the end of
  // input does.
  for (ssize_t n; (n = ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

AnswerBatch batchOf(const std::vector<std::pair<std::string, bool>>& answers) {
  AnswerBatch batch;
  for (const auto& [text, paced] : answers)
    batch.answers.push_back({std::vector<std::uint8_t>(text.begin(), text.end()), paced});
  return batch;
}

std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(WriteAheadTest, WritesWhatTheSocketTakesAndLeavesTheRestInOrder) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  // A small send buffer keeps the 300000 bytes from fitting. The kernel may adjust the size, so
  // the test does not expect an exact count.
  const int small = 4096;
  ASSERT_EQ(::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  const std::string first(3000, 'a'), second(300000, 'b'), third = "ccc";

  // A full socket: what went out and what stayed make up the answers, in order, once each.
  AnswerBatch full = batchOf({{first, false}, {second, false}, {third, false}});
  // Nobody reads the other end until this returns, so a write that waited for room would hang the
  // test.
  writeAhead(full, pair[0]);
  std::string sent = textOf(drain(pair[1]));
  ASSERT_FALSE(sent.empty());
  ASSERT_FALSE(full.answers.empty()) << "the socket cannot have taken 300 kB at once";
  // The last answer must stay untouched: sending it while part of the second remains would break
  // the order.
  EXPECT_EQ(textOf(full.answers.back().bytes), third);
  for (const AnsweredMessage& left : full.answers)
    sent += textOf(left.bytes);
  // Joining what arrived with what was left shows that a partly sent answer keeps just its unsent
  // end, with no byte lost or repeated.
  EXPECT_EQ(sent, first + second + third);

  // A paced answer and all after it go at the loop's pace.
  AnswerBatch paced = batchOf({{"one", false}, {"two", true}, {"three", false}});
  // The drain above emptied the socket, so lack of room cannot be what holds "two" back.
  writeAhead(paced, pair[0]);
  EXPECT_EQ(textOf(drain(pair[1])), "one");
  // "three" is not paced itself, but it may not overtake "two".
  ASSERT_EQ(paced.answers.size(), 2u);
  EXPECT_EQ(textOf(paced.answers[0].bytes), "two");
  EXPECT_TRUE(paced.answers[0].paced);

  // A socket whose peer is gone keeps everything for the loop, which sees the failure itself.
  ::close(pair[1]);
  AnswerBatch failing = batchOf({{"one", false}, {"two", false}});
  // Writing to a closed peer fails with EPIPE and, unless suppressed, raises SIGPIPE, which would
  // kill the test process.
  writeAhead(failing, pair[0]);
  ASSERT_EQ(failing.answers.size(), 2u);
  EXPECT_EQ(textOf(failing.answers[0].bytes), "one");
  ::close(pair[0]);
}

// The name becomes the suffix of the test's name, so it must be unique and made of characters that
// GoogleTest accepts there.
struct ConfigCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> options;  // empty with error: refused
  // An empty error marks text that must parse, even when it yields no options, as in the case
  // "Empty".
  const char* error = "";
};

class ConfigTextTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigTextTest, LinesBecomeOptions) {
  std::string error;
  // The text is passed directly. "f.conf" serves as the name in messages, and relative paths are
  // resolved against "/etc/ferret".
  const auto options = parseConfigText(GetParam().text, "f.conf", "/etc/ferret", error);
  if (*GetParam().error != '\0') {
    EXPECT_FALSE(options);
    EXPECT_EQ(error, GetParam().error);
    return;
  }
  ASSERT_TRUE(options) << error;
  std::vector<std::pair<std::string, std::string>> got;
  for (const ConfigOption& option : *options)
    got.emplace_back(option.name, option.value);
  EXPECT_EQ(got, GetParam().options);
}

// The first case mixes comments, blank lines, outer spaces, a tab and a CRLF line end.
// "/srv/animals" is absolute and stays as it is, while "docs/with space" gains the base directory
// and keeps its inner space.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigTextTest, ::testing::Values(
    ConfigCase{"Everything", "# served here\n\n  listen 0.0.0.0:210  \ndatabase animals /srv/animals\n"
               "database docs  docs/with space\r\nidle-timeout\t60\nrecord rec\n",
               {{"--listen", "0.0.0.0:210"}, {"--database", "animals=/srv/animals"},
                {"--database", "docs=/etc/ferret/docs/with space"}, {"--idle-timeout", "60"},
                {"--record", "/etc/ferret/rec"}}},
    ConfigCase{"Empty", "\n# nothing\n", {}},
    ConfigCase{"MissingValue", "listen 1:2\nthreads\n", {}, "f.conf:2: missing value for threads"},
    ConfigCase{"DatabaseWithoutDirectory", "database animals\n", {}, "f.conf:1: expected database NAME DIR"},
    ConfigCase{"Dashes", "--listen 1:2\n", {}, "f.conf:1: write the option without dashes: --listen"},
    ConfigCase{"Nested", "config other.conf\n", {}, "f.conf:1: a configuration file cannot name another"}),
    [](const ::testing::TestParamInfo<ConfigCase>& test) { return std::string(test.param.name); });

TEST(ConfigFileTest, TakesItsPlaceAmongTheArguments) {
  TempCorpus directory;
  directory.write("ferret.conf", "database animals animals\nidle-timeout 60\nmax-per-peer 4\nlisten 127.0.0.1:2100\n");
  const std::string file = (directory.root() / "ferret.conf").string();
  std::string error;
  // The file's options apply at the place of --config, and the later setting wins. One repeated
  // option therefore stands on each side: 60 from the file replaces 5, and [::1] replaces the
  // file's address.
  const std::vector<std::string> arguments{"--idle-timeout", "5", "--config", file, "--listen", "[::1]:210",
                                           "--database", "more=/srv/more"};
  const auto options = parseServerOptions(arguments, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->idleTimeoutSeconds, 60);  // the file after the option
  EXPECT_EQ(options->host, "::1");             // the option after the file
  EXPECT_EQ(options->maxPerPeer, 4u);
  // Databases add up where other options replace each other: "animals" from the file comes first,
  // then "more".
  ASSERT_EQ(options->databases.size(), 2u);
  // The relative directory is taken from where the file lies, not from the working directory.
  EXPECT_EQ(options->databases[0].directory, directory.root() / "animals");

  directory.write("bad.conf", "listen 127.0.0.1:2100\nmax-connections lots\n");
  const std::vector<std::string> bad{"--config", (directory.root() / "bad.conf").string()};
  EXPECT_FALSE(parseServerOptions(bad, error));
  // The bad value is reported with the file and line it came from, under the option's command-line
  // name.
  EXPECT_EQ(error, (directory.root() / "bad.conf").string() + ":2: bad --max-connections: lots");
}

/// The loop in this process on an ephemeral port, with two workers whose
/// searches wait until the test lets them go.
class InProcessLoopTest : public ::testing::Test {
 protected:
  // Everything the loop uses must be ready before its thread starts: the open listener, the pipe,
  // the indexed corpus and the answer functions.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(listener_.open("127.0.0.1", 0, error)) << error;
    ASSERT_EQ(::pipe2(signals_, O_NONBLOCK), 0);
    // Port 0 let the kernel choose a free port, so the real one is read from behind the last colon
    // of the address.
    port_ = static_cast<std::uint16_t>(std::stoi(listener_.address().substr(listener_.address().rfind(':') + 1)));
    corpus_.files().write("otter.txt", "Otters\nThe otter swims.\n");
    ASSERT_TRUE(corpus_.update());
    // A shared future lets several workers wait for the one promise.
    const std::shared_future<void> released = release_.get_future().share();
    RequestAnswerFactory factory = [this, released] {
      std::string failure;
      std::shared_ptr<Searcher> searcher = corpus_.served().openSearcher(failure);
      // An ASSERT would not compile here, because it returns without a value from a function that
      // must return one.
      EXPECT_TRUE(searcher) << failure;
      return [this, released, searcher](std::span<const std::uint8_t> body, ConnectionLimits& limits, bool refuse) {
        const RequestHandler handler(*searcher);
        // Other requests skip the wait, so an initialize request can be answered while a search is
        // held.
        if (requestKindByPdu(body.data(), body.size()) != RequestKind::kSearch)
          return handler.handle(body, limits, refuse);
        // Counted before the wait, so a test that sees 1 knows that a worker has taken up the
        // search and that it cannot finish yet.
        ++searching_;
        released.wait();
        return handler.handle(body, limits, refuse);
      };
    };
    LoopSettings settings;
    // One worker can be held by a search while the other serves the second client.
    settings.workerThreads = 2;
    // One pipe for both, as the signal handlers of the server have.
    settings.betweenPasses = [this] {
      // exchange reads and clears the flag in one step, so one request for a refresh is counted
      // once, however many passes follow.
      if (refreshFlag_.exchange(false))
        ++refreshes_;
    };
    settings.stopRequested = [this] { return stopFlag_.load(); };
    loop_.emplace(listener_, factory, std::move(settings));
    thread_ = std::thread([this] {
      std::string failure;
      EXPECT_TRUE(loop_->run(signals_[0], failure)) << failure;
    });
  }

  // The order matters: a worker still waiting for its search could keep the loop from ending, the
  // flag must be set before the byte wakes the loop, and the thread must be joined before the loop
  // is destroyed and its pipe closed.
  void TearDown() override {
    letSearchesGo();
    stopFlag_ = true;
    [[maybe_unused]] const ssize_t ignored = ::write(signals_[1], "s", 1);
    thread_.join();
    loop_.reset();
    for (int descriptor : {signals_[0], signals_[1]})
      ::close(descriptor);
  }

  // Setting a promise twice throws, and TearDown calls this again after tests that have already
  // released the searches.
  void letSearchesGo() {
    if (!released_) {
      release_.set_value();
      released_ = true;
    }
  }

  /// Waits until condition holds or the wait runs out.
  template <typename Condition>
  static bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(kWaitMilliseconds);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(2));
    // Checks once more, so a condition that came true during the last sleep still counts.
    return condition();
  }

  IndexedCorpus corpus_;
  Listener listener_;
  // The loop watches the read end, [0]; the tests write a byte to [1] to wake it.
  int signals_[2] = {-1, -1};
  std::atomic<bool> stopFlag_{false};
  std::atomic<bool> refreshFlag_{false};
  std::uint16_t port_ = 0;
  std::promise<void> release_;
  bool released_ = false;
  // Atomic because a worker thread counts while the test's thread reads.
  std::atomic<int> searching_ = 0;
  std::atomic<int> refreshes_ = 0;
  std::optional<ServerLoop> loop_;
  std::thread thread_;
};

TEST_F(InProcessLoopTest, ALongSearchHoldsNeitherTheLoopNorOtherClients) {
  const TestClient searcher(port_);
  searcher.send(searchRequestBytes("animals", "otter"));
  // Without this wait the second client might be served before the search had begun, which would
  // prove nothing.
  ASSERT_TRUE(eventually([this] { return searching_ == 1; }));
  // While the search runs: a new client is accepted and answered.
  const TestClient other(port_);
  other.send(initializeRequestBytes());
  EXPECT_TRUE(decodeInitialize(other.receive().body));
  // The search is still held, so no part of its answer may have arrived.
  EXPECT_FALSE(searcher.hasData());
  letSearchesGo();
  const Received answer = searcher.receive();
  ASSERT_TRUE(answer.complete);
  const auto response = decodeSearch(answer.body);
  // Each optional part is checked before the next line reads through it.
  ASSERT_TRUE(response && response->userInformation && response->userInformation->headers);
  EXPECT_EQ(idText(response->userInformation->headers[0]->documentId), "otter.txt");
}

TEST_F(InProcessLoopTest, RefreshRunsBetweenPassesWhileASearchRuns) {
  const TestClient searcher(port_);
  searcher.send(searchRequestBytes("animals", "otter"));
  ASSERT_TRUE(eventually([this] { return searching_ == 1; }));
  // Set before the byte is written, so that the pass it wakes finds the flag.
  refreshFlag_ = true;  // what SIGHUP does
  ASSERT_EQ(::write(signals_[1], "r", 1), 1);
  // The search is released only afterwards, so the refresh cannot have waited for it.
  EXPECT_TRUE(eventually([this] { return refreshes_ == 1; }));
  letSearchesGo();
  EXPECT_TRUE(searcher.receive().complete);
}

}  // namespace
}  // namespace ferret
