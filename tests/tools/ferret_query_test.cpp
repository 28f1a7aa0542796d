// ferret-query run as a program against scripted servers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/session/fake_server.h"
#include "tests/session/session_fixture.h"
#include "tests/session/wais_messages.h"
#include "tests/support/child_process.h"
#include "tests/tools/query_run_fixture.h"

namespace ferret {
namespace {

using testing::answering;
using testing::FakeServer;
using testing::ProgramRun;
using testing::searchResponseMessage;

// Adds to the shared fixture a one-call way to make a source file whose name is also its headline,
// the name that the result and error lines show.
class FerretQueryTest : public testing::QueryRunTest {
 protected:
  // Writes a source file for a database on 127.0.0.1:port; returns its name.
  std::string source(const std::string& name, const std::string& port, const std::string& database) {
    // The returned name has no directory; it works as an argument because query() runs the program
    // in the directory the file was written to.
    writeSource(name + ".src", name, port, database);
    return name + ".src";
  }
};

TEST_F(FerretQueryTest, HelpPrintsTheUsage) {
  const ProgramRun run = query({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.rfind("usage: ferret-query [--max N] [--max-searches S] [--max-per-server P] [--get K [-o FILE]] "
                          "SOURCE.src... -- WORDS...\n",
                          0),
            0u)
      << run.out;
  // Each needle starts with a line end and two blanks, so an option counts only when it has its
  // own line in the help; the mention in the usage line does not satisfy it.
  for (const char* option : {"\n  --max N ", "\n  --max-searches S ", "\n  --max-per-server P ", "\n  --get K ",
                             "\n  -o FILE ", "\n  -h, --help ", "\n  --version "})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST_F(FerretQueryTest, BadArgumentsAreRefusedWithTheUsage) {
  // In order: nothing at all, no "--", no words, no source, a --max of zero, one that is no number
  // and one without a value, -o without --get, a negative result number, an unknown option, a
  // question of 128 characters, and the two limits out of range.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.src", "cats"},
      {"a.src", "--"},
      {"--", "cats"},
      {"--max", "0", "a.src", "--", "cats"},
      {"--max", "x", "a.src", "--", "cats"},
      {"--max"},
      {"-o", "f", "a.src", "--", "cats"},
      {"--get=-1", "a.src", "--", "cats"},
      {"--verbose", "a.src", "--", "cats"},
      {"a.src", "--", std::string(128, 'w')},
      {"--max-searches", "0", "a.src", "--", "cats"},
      {"--max-per-server=257", "a.src", "--", "cats"},
  };
  for (const auto& arguments : cases) {
    const ProgramRun run = query(arguments);
    EXPECT_EQ(run.exitStatus, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(run.err.find("usage: ferret-query"), std::string::npos) << run.err;
    // The output must open with the program's own error message, so the usage follows the reason
    // instead of replacing it.
    EXPECT_EQ(run.err.rfind("ferret-query: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(FerretQueryTest, MergesTheSourcesByScoreAsTheQuestionWindowDoes) {
  // The second record has no type and a headline with leading blanks and a control byte. The list
  // must show it as TEXT and as plain "pears"; likewise the tab in Beta's "figs\tand dates" must
  // become a blank, since tabs separate the columns.
  FakeServer alpha({answering({searchResponseMessage(
      2, {{"a1", 500, 10, "TEXT", "apples"}, {"a2", 300, 20, nullptr, "  pears\x01"}})})});
  FakeServer beta({answering({searchResponseMessage(
      2, {{"b1", 500, 30, "GIF", "plums"}, {"b2", 1000, 40, "TEXT", "figs\tand dates"}})})});
  const ProgramRun run = query({"--max", "7", source("Alpha", alpha.portText(), "alpha"),
                                source("Beta", beta.portText(), "beta"), "--", "big", "cats"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Scores are right-aligned to four columns. Of the two results scoring 500, Beta's stands before
  // Alpha's although Alpha was named first: on a tie the later source leads.
  EXPECT_EQ(run.out,
            "1000 figs and dates\tTEXT\t40\tBeta\n"
            " 500 plums\tGIF\t30\tBeta\n"
            " 500 apples\tTEXT\t10\tAlpha\n"
            " 300 pears\tTEXT\t20\tAlpha\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
  // The server must be done before its record of received messages is read. Index 0 is the first
  // connection, and message 1 on it is the search, which follows the initialization request.
  alpha.waitUntilDone();
  SearchRequest* request = testing::decodeRequest(alpha.received().at(0).at(1));
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->databaseNames[0], "alpha");
  const auto* info = static_cast<SearchInfo*>(request->userInformation);
  EXPECT_STREQ(info->questionWords, "big cats");
  EXPECT_EQ(info->maximumDocuments, 7);
  // The decoded request is released here by hand, after the last use of the strings and the
  // SearchInfo it points to.
  testing::releaseDecodedRequest(request);
}

// The same sources give the same list and the same messages, in the same
// order, whether they are asked one after another or all at once.
TEST_F(FerretQueryTest, ConcurrentAndSerialRunsPrintTheSame) {
  std::vector<ProgramRun> runs;
  // Each turn starts new servers, so the ports differ between the two runs. The outputs can still
  // be compared whole, because the expected lines name a source by address and headline without
  // its port.
  for (const char* limit : {"--max-searches=1", "--max-searches=32"}) {
    FakeServer alpha({answering({searchResponseMessage(2, {{"a1", 10, 5, "TEXT", "apples"},
                                                           {"a2", 30, 5, "TEXT", "apricots"}})})});
    FakeServer beta({answering({searchResponseMessage(1, {{"b1", 10, 5, "TEXT", "bananas"}}, {"Busy"})})});
    // Port 0 makes Gone a source that refuses the connection. It stands between the other two so
    // that the order of the error lines is tested: they must follow the order of the sources, not
    // the order in which the searches end.
    runs.push_back(query({limit, source("Alpha", alpha.portText(), "alpha"), source("Gone", "0", "gone"),
                          source("Beta", beta.portText(), "beta"), "--", "fruit"}));
  }
  EXPECT_EQ(runs[0].out, "  30 apricots\tTEXT\t5\tAlpha\n  10 bananas\tTEXT\t5\tBeta\n  10 apples\tTEXT\t5\tAlpha\n");
  EXPECT_EQ(runs[1].out, runs[0].out);
  EXPECT_EQ(runs[1].err, runs[0].err);
  EXPECT_EQ(runs[0].err,
            "ferret-query: Error connecting to 127.0.0.1 (Gone): Connection refused\n"
            "ferret-query: Beta: server diagnostic: Busy\n");
  // Errors make the exit status 1 even though the results of the working sources were printed.
  EXPECT_EQ(runs[1].exitStatus, 1);
}

// The limits are the client's: the ferret.cnf of the working directory sets
// them, and the options override it. Alpha's server holds its answer until
// Beta's server is asked (at most 2 s) and says in its headline whether that
// happened, so the answer shows whether the two were asked at once.
TEST_F(FerretQueryTest, TheConfigurationFileSetsTheLimitsAndTheOptionsOverrideIt) {
  // alphaSaw is the headline Alpha's server is expected to send: "alone" when Beta was not asked
  // while Alpha's answer was held back, "together" when it was.
  const struct {
    const char* name;
    const char* configuration;
    std::vector<std::string> options;
    const char* alphaSaw;
  } cases[] = {
      {"one at a time from the file", "maxsearches 1\nmaxsearchesperserver 1\n", {}, "alone"},
      {"the option overrides the file", "maxsearches 1\n", {"--max-searches=2"}, "together"},
      {"a value the file may not hold leaves the default", "maxsearches 0\n", {}, "together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("ferret.cnf", c.configuration);
    // Beta is declared before Alpha because Alpha's script holds a reference to it; locals are
    // destroyed in reverse order, so Beta outlives the script that uses it.
    FakeServer beta({answering({searchResponseMessage(1, {{"b1", 5, 5, "TEXT", "bananas"}})})});
    FakeServer alpha({testing::afterInitialization([&beta](testing::FakeConnection& connection) {
      if (!connection.readMessage())
        return;
      // The deadline is what ends the serial case: there the client asks Beta only after Alpha has
      // answered, so waiting for Beta without a limit would block both sides. That case therefore
      // takes the full two seconds.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (beta.connectionsAccepted() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const char* saw = beta.connectionsAccepted() == 0 ? "alone" : "together";
      connection.send(searchResponseMessage(1, {{"a1", 10, 5, "TEXT", saw}}));
      connection.waitForClientClose();
    })});
    // Options have to precede the sources and the "--", so the list starts with them and the rest
    // is appended.
    std::vector<std::string> arguments = c.options;
    for (const std::string& argument :
         {source("Alpha", alpha.portText(), "alpha"), source("Beta", beta.portText(), "beta"), std::string("--"),
          std::string("fruit")})
      arguments.push_back(argument);
    const ProgramRun run = query(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, std::string("  10 ") + c.alphaSaw + "\tTEXT\t5\tAlpha\n   5 bananas\tTEXT\t5\tBeta\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
}

// Three kinds of trouble in one run: a diagnostic sent along with a result, a refused connection
// and a source file that does not exist. None of them may keep Alpha's result from being listed.
// The reason for the refused connection is left out of the comparison.
TEST_F(FerretQueryTest, DiagnosticsAndConnectionFailuresAreErrorLines) {
  FakeServer alpha({answering({searchResponseMessage(1, {{"a1", 10, 5, "TEXT", "apples"}}, {"Database busy"})})});
  const ProgramRun run = query({source("Alpha", alpha.portText(), "alpha"), source("Gone", "0", "gone"),
                                "missing.src", "--", "cats"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "  10 apples\tTEXT\t5\tAlpha\n");
  EXPECT_NE(run.err.find("ferret-query: Alpha: server diagnostic: Database busy\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ferret-query: Error connecting to 127.0.0.1 (Gone): "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ferret-query: error opening datafile 'missing.src'!"), std::string::npos) << run.err;
}

TEST_F(FerretQueryTest, FetchesAResultIntoTheFileWithAProgressBar) {
  // The two scripts serve two connections: the search arrives on the first, the retrieval of the
  // document on the second.
  FakeServer server({answering({searchResponseMessage(2, {{"d1", 900, 11, "TEXT", "cats"}, {"d2", 5, 3, "TEXT", "x"}})}),
                     answering({testing::documentTextMessage("hello\r\nyou")})});
  const ProgramRun run = query({"--get", "1", "-o", "out.txt", source("Alpha", server.portText(), "alpha"),
                                "--", "cats"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // A text document is saved behind a headline line with its score, and the CR LF of the server's
  // text ends up as two line feeds in the file.
  EXPECT_EQ(read("out.txt"), "Headline:  900 cats\nhello\n\nyou");
  EXPECT_NE(run.err.find("100%"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ferret-query: result 1 saved in out.txt"), std::string::npos) << run.err;
  server.waitUntilDone();
  // The end of the requested range is the size listed in the search result, 11, not the 10 bytes
  // the server then sends.
  EXPECT_EQ(testing::requestedRange(server.received().at(1).at(1)).to, 11);
}

TEST_F(FerretQueryTest, TypeTableInTheCurrentDirectoryDecidesWhatIsText) {
  write("ferret.typ", "TEXT 1\nGIF 0\n");
  // The length is given explicitly because the data contains a zero byte, at which a plain C
  // string would end. The CR LF is there to show that a type marked 0 in ferret.typ is saved
  // without line end conversion.
  const std::string bytes("GIF89a\r\n\0\xff", 10);
  FakeServer server({answering({searchResponseMessage(1, {{"g", 50, 10, "GIF", "a picture"}})}),
                     answering({testing::documentTextMessage(bytes)})});
  const ProgramRun run = query({"--get=1", source("Pics", server.portText(), "pics"), "--", "cats"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(read("wais.$$$"), bytes);  // the default spool file, binary: no headline line
}

TEST_F(FerretQueryTest, RefusedInitializationIsReported) {
  // The script reads the request before it answers with a refusal. The client must report this
  // like a failed connection, with the refusal as the reason.
  FakeServer server({[](testing::FakeConnection& c) {
    c.readMessage();
    c.send(testing::initResponseMessage(false, 30000));
  }});
  const ProgramRun run = query({source("Alpha", server.portText(), "alpha"), "--", "cats"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "ferret-query: Error connecting to 127.0.0.1 (Alpha): The server refused the initialization\n");
}

// The number can be checked only once the search is over, so the list is still printed before the
// run fails. The server needs just one script, as no document is fetched.
TEST_F(FerretQueryTest, ResultNumberBeyondTheListFails) {
  FakeServer server({answering({searchResponseMessage(1, {{"d1", 900, 11, "TEXT", "cats"}})})});
  const ProgramRun run = query({"--get", "2", source("Alpha", server.portText(), "alpha"), "--", "cats"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, " 900 cats\tTEXT\t11\tAlpha\n");
  EXPECT_NE(run.err.find("ferret-query: there is no result 2 (1 listed)"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ferret
