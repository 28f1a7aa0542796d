// The command line of ferret-dump: arguments, files, standard input, exit statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tools/dump_messages.h"
#include "tools/ferret_dump/dump_command.h"

namespace ferret::dump::testing {
namespace {

// Runs the whole command inside the test process, with string streams in place of the real ones,
// so status, output and errors can be compared directly. The arguments are views: the text behind
// them must outlive the call.
DumpRun runCommand(std::vector<std::string_view> arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runDumpCommand(arguments, in, out, err);
  return {status, out.str(), err.str()};
}

// A dash counts as a file, so "-" followed by "two" is already one file too many. In the last case
// the valid --hex does not hide the unknown option after it.
TEST(DumpCommandTest, BadArgumentsSayWhatIsWrongBeforeTheUsageAndExitWithStatus2) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* reason;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"-x"}, "unknown option: -x"},
      {{"one", "two"}, "more than one file: two"},
      {{"-", "two"}, "more than one file: two"},
      {{""}, "empty file name"},
      {{"--hex", "--offsets"}, "unknown option: --offsets"},
  };
  for (const Case& c : cases) {
    // The input is a valid message, so the empty output checked below shows that the arguments are
    // refused before anything is dumped.
    const DumpRun run = runCommand(c.arguments, frame(initializeRequestBody()));
    EXPECT_EQ(run.status, kExitUsage) << c.reason;
    EXPECT_EQ(run.err, "ferret-dump: " + std::string(c.reason) + "\n" + kUsage + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(DumpCommandTest, HelpAndVersionPrintAndEndAtOnce) {
  // The unknown option after the help option would give kExitUsage if it were looked at;
  // kExitSound shows that help ends the reading of arguments.
  for (std::string_view help : {"--help", "-h"}) {
    const DumpRun run = runCommand({help, "--bogus"});
    EXPECT_EQ(run.status, kExitSound);
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(run.out.rfind(std::string(kUsage) + "\n\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n  --hex "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
  const DumpRun version = runCommand({"--version"});
  EXPECT_EQ(version.status, kExitSound);
  EXPECT_EQ(version.out, "ferret-dump " FERRET_VERSION "\n");
}

TEST(DumpCommandTest, AFileThatCannotBeOpenedIsABadArgument) {
  const DumpRun run = runCommand({"/nonexistent/ferret/messages.bin"});
  EXPECT_EQ(run.status, kExitUsage);
  // Only the text up to the last colon is compared; what follows is left open.
  EXPECT_EQ(run.err.rfind("ferret-dump: cannot open /nonexistent/ferret/messages.bin: ", 0), 0u) << run.err;
}

TEST(DumpCommandTest, ReadsStandardInputWithoutAFileOrWithDash) {
  const std::string stream = frame(initializeRequestBody()) + frame(initializeResponseBody());
  // The same stream dumped without the command line gives the expected output for both ways of
  // naming standard input.
  const DumpRun direct = runDump(stream);
  for (const auto& arguments : {std::vector<std::string_view>{}, std::vector<std::string_view>{"-"}}) {
    const DumpRun run = runCommand(arguments, stream);
    EXPECT_EQ(run.status, kExitSound);
    EXPECT_EQ(run.out, direct.out);
  }
}

TEST(DumpCommandTest, ReadsAFileWithOffsets) {
  const std::string path = ::testing::TempDir() + "ferret_dump_command_test.bin";
  const std::string stream = frame(searchRequestBody()) + frame(searchResponseBody());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command opens it.
  std::ofstream(path, std::ios::binary) << stream;
  const DumpRun run = runCommand({"--hex", path});
  EXPECT_EQ(run.status, kExitSound) << run.err;
  EXPECT_EQ(run.out, runDump(stream, true).out);
  EXPECT_EQ(run.out.rfind("00000000  message 1 (offset 0)\n", 0), 0u);
  std::remove(path.c_str());
}

TEST(DumpCommandTest, EmptyInputPrintsNothingAndSucceeds) {
  const DumpRun run = runCommand({"--hex"}, "");
  EXPECT_EQ(run.status, kExitSound);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(DumpCommandTest, MalformedInputExitsWithStatus1) {
  const std::string stream = frame(searchResponseBody());
  // One byte short: the header is whole and the body is not. The offset expected below is 25,
  // where the body starts, not the place where the bytes run out.
  const DumpRun run = runCommand({}, stream.substr(0, stream.size() - 1));
  EXPECT_EQ(run.status, kExitMalformed);
  EXPECT_EQ(run.err.rfind("offset 25 (0x19): the stream ends inside the message body", 0), 0u) << run.err;
}

}  // namespace
}  // namespace ferret::dump::testing
