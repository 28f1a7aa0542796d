// ferret-query against the real ferret-server over 127.0.0.1: documents of
// several chunks found and fetched byte for byte, and the server's faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/tools/query_run_fixture.h"

namespace ferret {
namespace {

using testing::BackgroundProgram;
using testing::builtProgram;
using testing::ProgramRun;

constexpr const char* kListeningPrefix = "listening on 127.0.0.1:";

// About 70 kB of lines of words: three chunks of a retrieval.
std::string animalText() {
  static const char* const words[] = {"cat", "dog", "bird", "fish", "mouse", "horse", "tiger", "lion"};
  std::string text = "Animals of the world\n";
  for (unsigned i = 0; text.size() < 70000; ++i)
    text += std::string(words[i * 7 % 8]) + (i % 12 == 11 ? "\n" : " ");
  return text + "\n";
}

std::string allBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(i * 31 % 256);
  return bytes;
}

class EndToEndTest : public testing::QueryRunTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(directory_ / "zoo");
    write("zoo/animals.txt", animalText());
    write("zoo/tiger.gif", allBytes(30000));
    write("zoo/notes.txt", "Notes on cats\nthe cat sat on the mat\n");
  }
  // The server stops before the directory goes.
  void TearDown() override { server_.reset(); }

  // Starts ferret-server on an ephemeral port (with extra arguments) and
  // writes zoo.src for it.
  void startServer(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0", "--database",
                                          "zoo=" + (directory_ / "zoo").string(), "--index-dir",
                                          (directory_ / "index").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    server_ = std::make_unique<BackgroundProgram>(builtProgram("server/ferret-server"), arguments);
    const std::string line = server_->firstLine();
    ASSERT_EQ(line.rfind(kListeningPrefix, 0), 0u) << "ferret-server said: " << line;
    writeSource("zoo.src", "Zoo", line.substr(std::string(kListeningPrefix).size()), "zoo");
  }
  // The first result line whose headline contains text; empty when none.
  static std::string lineWith(const std::string& out, const std::string& text) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.find(text) != std::string::npos)
        return line;
    return {};
  }
  // 1-based position of the first result line containing text; 0 when none.
  static int positionOf(const std::string& out, const std::string& text) {
    std::istringstream lines(out);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
      if (++n, line.find(text) != std::string::npos)
        return n;
    return 0;
  }

  std::unique_ptr<BackgroundProgram> server_;
};

TEST_F(EndToEndTest, FindsAndFetchesATextDocumentOfSeveralChunksByteForByte) {
  startServer();
  const ProgramRun search = query({"zoo.src", "--", "tiger", "lion"});
  ASSERT_EQ(search.exitStatus, 0) << search.err;
  const std::string line = lineWith(search.out, "Animals of the world");
  ASSERT_FALSE(line.empty()) << search.out;
  EXPECT_NE(line.find("\tTEXT\t" + std::to_string(animalText().size()) + "\tZoo"), std::string::npos) << line;

  const int k = positionOf(search.out, "Animals of the world");
  const ProgramRun get = query({"--get", std::to_string(k), "-o", "got.txt", "zoo.src", "--", "tiger", "lion"});
  ASSERT_EQ(get.exitStatus, 0) << get.err;
  const std::string shown = line.substr(0, line.find('\t'));
  EXPECT_EQ(read("got.txt"), "Headline: " + shown + "\n" + animalText());
  EXPECT_NE(get.err.find("100%"), std::string::npos) << get.err;
}

TEST_F(EndToEndTest, FetchesABinaryDocumentUnchanged) {
  startServer();
  write("ferret.typ", "TEXT 1\nGIF 0\n");
  const ProgramRun search = query({"zoo.src", "--", "tiger"});
  ASSERT_EQ(search.exitStatus, 0) << search.err;
  const int k = positionOf(search.out, "\tGIF\t");
  ASSERT_GT(k, 0) << search.out;
  const ProgramRun get = query({"--get", std::to_string(k), "zoo.src", "--", "tiger"});
  ASSERT_EQ(get.exitStatus, 0) << get.err;
  EXPECT_EQ(read("wais.$$$"), allBytes(30000));
}

TEST_F(EndToEndTest, ServerThatClosesAfterTheInitializationIsAskedAgainSilently) {
  startServer({"--fault", "close-after-response:1"});
  const ProgramRun search = query({"zoo.src", "--", "cat"});
  // The close is normally seen before the request leaves, and the request
  // goes to the new connection unnoticed. When the request overtakes the
  // close, the server's system answers it with a reset, which is reported.
  const bool reset = search.err == "ferret-query: Connection reset by peer\n";
  EXPECT_TRUE(search.err.empty() || reset) << search.err;
  EXPECT_EQ(search.exitStatus, reset ? 1 : 0);
  EXPECT_FALSE(lineWith(search.out, "Notes on cats").empty()) << search.out;
}

TEST_F(EndToEndTest, ServerThatAlwaysClosesAfterAnsweringCannotBeSearched) {
  // The reconnection's own initialization is answered and closed as well, so
  // the second attempt fails like the first.
  startServer({"--fault", "close-after-response"});
  const ProgramRun search = query({"zoo.src", "--", "cat"});
  EXPECT_EQ(search.exitStatus, 1);
  // (A request that overtakes a close may add a reset message before these.)
  const std::string ending = "ferret-query: Connection Failed\nferret-query: Zoo: the search failed\n";
  ASSERT_GE(search.err.size(), ending.size()) << search.err;
  EXPECT_EQ(search.err.substr(search.err.size() - ending.size()), ending);
  EXPECT_TRUE(search.out.empty());
}

TEST_F(EndToEndTest, SkipsStrayBytesAndResendsAfterAnEmptyResponse) {
  for (const char* fault : {"stray-bytes", "zero-length:1"}) {
    startServer({"--fault", fault});
    const ProgramRun search = query({"zoo.src", "--", "cat"});
    EXPECT_EQ(search.exitStatus, 0) << fault << ": " << search.err;
    EXPECT_FALSE(lineWith(search.out, "Notes on cats").empty()) << fault << ": " << search.out;
  }
}

TEST_F(EndToEndTest, ReportsAnOversizedResponseAndARefusedInitialization) {
  startServer({"--fault", "oversized:1"});
  const ProgramRun oversized = query({"zoo.src", "--", "cat"});
  EXPECT_EQ(oversized.exitStatus, 1);
  EXPECT_NE(oversized.err.find("Returned message is too large!"), std::string::npos) << oversized.err;
  EXPECT_FALSE(lineWith(oversized.out, "Notes on cats").empty()) << oversized.out;  // the retry found it

  startServer({"--fault", "refuse-init"});
  const ProgramRun refused = query({"zoo.src", "--", "cat"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "ferret-query: Error connecting to 127.0.0.1 (Zoo): The server refused the initialization\n");
  EXPECT_TRUE(refused.out.empty());
}

}  // namespace
}  // namespace ferret
