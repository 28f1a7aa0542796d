/*
 * Checks the pure parts of the server by calling them directly on byte strings and argument lists,
 * with no socket or process involved. Incoming bytes are judged as frames, fault texts become a
 * mode and then a budget that decides how an answer is shaped, and command lines become options or
 * an error message. The last test pins the exact text of request log lines. Rows of expected
 * values drive most checks, and each test builds its own objects, so order between tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/answer/fault_mode.h"
#include "server/answer/message_framer.h"
#include "server/answer/request_log.h"
#include "server/answer/response_shaping.h"
#include "server/server_options.h"

namespace ferret {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The total counts the 25 header bytes plus the body, and is compared for complete frames alone;
// in the other rows its 0 is a filler.
struct FrameCase {
  std::string received;
  FrameStatus status;
  std::size_t total;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, JudgesTheFirstMessage) {
  const auto bytes = bytesOf(GetParam().received);
  const Frame frame = examineFrame(bytes, 100);
  EXPECT_EQ(frame.status, GetParam().status) << GetParam().received;
  if (frame.status == FrameStatus::kComplete) {
    EXPECT_EQ(frame.totalLength, GetParam().total);
  }
}

// The first ten bytes give the body length, padded in front with zeros or spaces. Fewer than ten
// bytes is incomplete, while ten bad ones are rejected at once, before the rest of the header
// arrives. A space after a digit is bad too. With length 3 the frame ends at 25 + 3 = 28, so 27
// bytes are incomplete and a trailing NEXT is left out of the total. Length 101 exceeds the limit
// of 100 and is refused without waiting for its body.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTest, ::testing::Values(
    FrameCase{"", FrameStatus::kIncomplete, 0},
    FrameCase{"00000", FrameStatus::kIncomplete, 0},
    FrameCase{"   ", FrameStatus::kIncomplete, 0},
    FrameCase{"0000000003z2wais        0ab", FrameStatus::kIncomplete, 0},
    FrameCase{"0000000003z2wais        0abcNEXT", FrameStatus::kComplete, 28},
    FrameCase{"       003Z2anything    xabc", FrameStatus::kComplete, 28},  // only the length matters
    FrameCase{"0000000000z2wais        0", FrameStatus::kComplete, 25},
    FrameCase{"0000000101z2wais        0", FrameStatus::kTooLarge, 0},
    FrameCase{"xyz\r\n00000", FrameStatus::kBadHeader, 0},
    FrameCase{"GET / HTTP", FrameStatus::kBadHeader, 0},
    FrameCase{"          z2wais        0", FrameStatus::kBadHeader, 0},   // no digit at all
    FrameCase{"00 0000003z2wais        0abc", FrameStatus::kBadHeader, 0}));

TEST(FrameTest, ResponsesCarryTheClientsHeaderFields) {
  const auto message = frameResponse(bytesOf("abc"));
  EXPECT_EQ(std::string(message.begin(), message.end()), "0000000003z2wais        0abc");
}

// An empty count means the text gave none, which differs from an explicit 0. For invalid texts the
// kind and count are fillers that are not compared.
struct FaultCase {
  const char* text;
  bool valid;
  FaultKind kind;
  std::optional<std::uint32_t> count;
};

class ParseFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ParseFaultTest, Parses) {
  const auto mode = parseFaultMode(GetParam().text);
  ASSERT_EQ(mode.has_value(), GetParam().valid) << GetParam().text;
  if (mode) {
    EXPECT_EQ(mode->kind, GetParam().kind);
    EXPECT_EQ(mode->count, GetParam().count);
  }
}

// A number after the colon must be present, unsigned and free of trailing characters. For slow it
// is mandatory and bounded: 0 and 100000001 are both refused, whereas stray-bytes, oversized and
// stall take it as a count.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFaultTest, ::testing::Values(
    FaultCase{"close-after-response", true, FaultKind::kCloseAfterResponse, std::nullopt},
    FaultCase{"stray-bytes:3", true, FaultKind::kStrayBytes, 3u},
    FaultCase{"oversized:0", true, FaultKind::kOversized, 0u},
    FaultCase{"zero-length", true, FaultKind::kZeroLength, std::nullopt},
    FaultCase{"stall:1", true, FaultKind::kStall, 1u},
    FaultCase{"refuse-init", true, FaultKind::kRefuseInit, std::nullopt},
    FaultCase{"slow:1", true, FaultKind::kSlow, std::nullopt},  // a rate, not a count
    FaultCase{"slow", false, FaultKind::kNone, std::nullopt},
    FaultCase{"slow:0", false, FaultKind::kNone, std::nullopt},
    FaultCase{"slow:100000001", false, FaultKind::kNone, std::nullopt},
    FaultCase{"explode", false, FaultKind::kNone, std::nullopt},
    FaultCase{"stall:", false, FaultKind::kNone, std::nullopt},
    FaultCase{"stall:-1", false, FaultKind::kNone, std::nullopt},
    FaultCase{"stall:2x", false, FaultKind::kNone, std::nullopt},
    FaultCase{"", false, FaultKind::kNone, std::nullopt}));

// Asking whether a fault applies also spends one use when the answer is yes, so the order of these
// calls matters. A budget of 2 goes to the search and the retrieval; the initialization and the
// malformed request in between cost nothing.
TEST(FaultBudgetTest, CountsOnlyWhatTheModeAppliesTo) {
  FaultBudget stray(*parseFaultMode("stray-bytes:2"));
  EXPECT_FALSE(stray.applies(RequestKind::kInitialize));  // not counted
  EXPECT_TRUE(stray.applies(RequestKind::kSearch));
  EXPECT_FALSE(stray.applies(RequestKind::kMalformed));
  EXPECT_TRUE(stray.applies(RequestKind::kRetrieval));
  EXPECT_FALSE(stray.applies(RequestKind::kSearch));     // used up

  FaultBudget close(*parseFaultMode("close-after-response:1"));
  EXPECT_TRUE(close.applies(RequestKind::kInitialize));  // initialization included
  EXPECT_FALSE(close.applies(RequestKind::kSearch));

  // Without a number the budget does not run down, hence the repeated calls.
  FaultBudget refuse(*parseFaultMode("refuse-init"));
  EXPECT_FALSE(refuse.applies(RequestKind::kSearch));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(refuse.applies(RequestKind::kInitialize));

  // The 250 is kept as a rate and limits nothing: the fault still applies after several answers.
  FaultBudget slow(*parseFaultMode("slow:250"));
  EXPECT_EQ(slow.bytesPerSecond(), 250u);
  EXPECT_FALSE(slow.applies(RequestKind::kInitialize));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(slow.applies(RequestKind::kRetrieval));

  FaultBudget none(FaultMode{});
  EXPECT_FALSE(none.applies(RequestKind::kSearch));
}

TEST(ResponseShapingTest, EachModeShapesTheBytes) {
  const ResponseBody body = bytesOf("BODY");
  // Each call makes a fresh budget, so no earlier use carries over. The mode must be a text the
  // parser accepts, because its result is dereferenced unchecked.
  auto shaped = [&](const char* mode, RequestKind kind) {
    FaultBudget budget(*parseFaultMode(mode));
    const OutgoingMessage out = shapeResponse(budget, kind, body);
    return std::make_pair(std::string(out.bytes.begin(), out.bytes.end()), out.closeAfter);
  };
  const std::string normal = "0000000004z2wais        0BODY";
  EXPECT_EQ(shaped("stray-bytes", RequestKind::kSearch), std::make_pair("xyz\r\n" + normal, false));
  EXPECT_EQ(shaped("stray-bytes", RequestKind::kInitialize), std::make_pair(normal, false));
  EXPECT_EQ(shaped("zero-length", RequestKind::kRetrieval), std::make_pair(std::string("0000000000z2wais        0"), false));
  EXPECT_EQ(shaped("close-after-response", RequestKind::kInitialize), std::make_pair(normal, true));
  EXPECT_EQ(shaped("stall", RequestKind::kSearch), std::make_pair(normal, false));  // stall acts elsewhere
  // Slow leaves the bytes untouched and sets just the paced flag, which the helper above does not
  // return. One budget can serve all three calls since this mode has no count.
  FaultBudget slow(*parseFaultMode("slow:10"));
  EXPECT_TRUE(shapeResponse(slow, RequestKind::kSearch, body).paced);
  EXPECT_FALSE(shapeResponse(slow, RequestKind::kInitialize, body).paced);
  EXPECT_EQ(shapeResponse(slow, RequestKind::kSearch, body).bytes, bytesOf(normal));
  // The header announces 30000 bytes truthfully: the 4 of the real body, then 29996 of padding.
  // The search for a zero starts at 25 because the header itself contains zeros, the last at index
  // 24.
  const std::string big = shaped("oversized", RequestKind::kSearch).first;
  ASSERT_EQ(big.size(), 25u + 30000u);
  EXPECT_EQ(big.substr(0, 10), "0000030000");
  EXPECT_EQ(big.substr(25, 4), "BODY");
  EXPECT_EQ(big.find('0', 25), std::string::npos) << "the padding holds no '0' character";
}

// The arguments exclude the program name. Callers that expect success may leave out the error,
// which then lands in a local string.
std::optional<ServerOptions> parse(std::vector<std::string> arguments, std::string* error = nullptr) {
  std::string ignored;
  return parseServerOptions(arguments, error != nullptr ? *error : ignored);
}

TEST(ServerOptionsTest, DefaultsAndEveryOption) {
  const auto defaults = parse({"--database", "a=/tmp/a"});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->host, "127.0.0.1");
  EXPECT_EQ(defaults->port, 210);
  EXPECT_EQ(defaults->idleTimeoutSeconds, 300);
  EXPECT_EQ(defaults->fault.kind, FaultKind::kNone);
  EXPECT_EQ(defaults->maxConnections, 512u);
  EXPECT_EQ(defaults->maxPerPeer, 32u);
  // The default depends on the machine, so it is compared with the function that computes it and
  // then held between fixed bounds.
  EXPECT_EQ(defaults->workerThreads, defaultWorkerThreads());
  EXPECT_GE(defaults->workerThreads, 2u);
  EXPECT_LE(defaults->workerThreads, kMaxDefaultWorkerThreads);

  // Mixes the two spellings, a value as the next argument and a value after an equals sign. A
  // database splits at its first equals sign, so b=/tmp/b=c yields the name b and the directory
  // /tmp/b=c.
  const auto all = parse({"--listen", "[::1]:0", "--database=a=/tmp/a", "--database", "b=/tmp/b=c", "--fault",
                          "stall:2", "--idle-timeout=0", "--record", "/tmp/r", "--max-connections", "7",
                          "--max-per-peer=3", "--threads", "2"});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->host, "::1");
  EXPECT_EQ(all->port, 0);
  ASSERT_EQ(all->databases.size(), 2u);
  EXPECT_EQ(all->databases[1].name, "b");
  EXPECT_EQ(all->databases[1].directory, "/tmp/b=c");
  EXPECT_EQ(all->fault.kind, FaultKind::kStall);
  EXPECT_EQ(all->idleTimeoutSeconds, 0);
  EXPECT_EQ(all->recordDirectory, std::filesystem::path("/tmp/r"));
  EXPECT_EQ(all->maxConnections, 7u);
  EXPECT_EQ(all->maxPerPeer, 3u);
  EXPECT_EQ(all->workerThreads, 2u);
  // Help and version succeed although no database is given, and an unknown option after -h does
  // not turn the result into an error.
  EXPECT_TRUE(parse({"--help"})->help);
  EXPECT_TRUE(parse({"-h", "--bogus"})->help);
  EXPECT_TRUE(parse({"--version"})->version);
}

TEST(ServerOptionsTest, BadArgumentsSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Messages are matched as substrings. An unknown option is reported as such even when it comes
  // last, not as a missing value. An IPv6 host needs brackets, so ::1:210 is refused.
  const Case cases[] = {
      {{}, "no --database given"},
      {{"--database", "a=/x", "--database", "a=/y"}, "database named twice: a"},
      {{"--database", "=/x"}, "bad --database"},
      {{"--database", "a="}, "bad --database"},
      {{"--listen", "127.0.0.1:70000", "--database", "a=/x"}, "bad --listen"},
      {{"--listen", "::1:210", "--database", "a=/x"}, "bad --listen"},
      {{"--idle-timeout", "soon", "--database", "a=/x"}, "bad --idle-timeout"},
      {{"--database", "a=/x", "--fault"}, "missing value for --fault"},
      {{"stray"}, "unexpected argument: stray"},
      {{"--what", "x"}, "unknown option: --what"},
      {{"--what"}, "unknown option: --what"},
      {{"--what=x"}, "unknown option: --what"},
      {{"-x", "--database", "a=/x"}, "unknown option: -x"},
      {{"--max-connections", "0", "--database", "a=/x"}, "bad --max-connections: 0"},
      {{"--max-per-peer", "-1", "--database", "a=/x"}, "bad --max-per-peer"},
      {{"--threads", "65", "--database", "a=/x"}, "bad --threads: 65"},
      {{"--config", "/nonexistent/ferret.conf"}, "cannot read configuration file /nonexistent/ferret.conf"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.arguments, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RequestLogTest, OneLinePerRequest) {
  // The escape byte is logged as a question mark and the printable characters after it stay, so a
  // client's words cannot send that control sequence to a terminal.
  RequestSummary search{RequestKind::kSearch, "animals", "otter\x1b[2J river", "", "", 3};
  EXPECT_EQ(formatRequestLog("127.0.0.1:5000", search),
            "127.0.0.1:5000 search database=animals words=\"otter?[2J river\" documents=3");
  RequestSummary retrieval{RequestKind::kRetrieval, "animals", "a/b.txt", "bytes 0-27000", "", 1};
  EXPECT_EQ(formatRequestLog("p", retrieval, "stray-bytes"),
            "p retrieve database=animals document=\"a/b.txt\" bytes 0-27000 documents=1 fault=stray-bytes");
  RequestSummary unknown{RequestKind::kSearch, "x", "w", "", "Unknown database: x", 0};
  EXPECT_EQ(formatRequestLog("p", unknown), "p search database=x words=\"w\" documents=0 diagnostic=\"Unknown database: x\"");
  // The fixed text around the words takes 40 characters here, so the bound leaves at most 19 more
  // for whatever marks the cut.
  RequestSummary longWords{RequestKind::kSearch, "d", std::string(1000, 'w'), "", "", 0};
  EXPECT_LT(formatRequestLog("p", longWords).size(), kMaxLoggedWords + 60);
}

}  // namespace
}  // namespace ferret
