/*
 * Covers writing a source file and reading one into the catalogue. A round trip comes first, then
 * failures, then a parameterized table that feeds hand-made contents to readSourceFile to fix how
 * lines, keys, quotes and line ends are taken. The reader returns only a status and leaves the
 * source in the global sourceCatalogue, so the tests clear that before reading and look at entry 0
 * afterwards. sourceValue, which takes the value from the text behind a key, has a table of its
 * own at the end.
 */
#include "sources/source_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sources/source_catalogue.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::ErrorBoxRecorder;
using testing::TempDirectory;

TEST(SourceFileTest, WrittenExactlyAndReadBack) {
  TempDirectory directory;
  const std::string path = directory.file("weather.src");
  ASSERT_EQ(writeSourceFile(path.c_str(), "Weather", "weather-db", "210", "10.0.0.1"), 0);
  // Compared byte for byte: server and database are written in quotes, the port without them.
  EXPECT_EQ(testing::readFile(path),
            "Headline: Weather\n(: source\n\t:ip-name \"10.0.0.1\"\n\t:tcp-port 210\n"
            "\t:database-name \"weather-db\"\n)\n");

  sourceCatalogue.clear();
  ASSERT_EQ(readSourceFile(path.c_str()), 0);
  ASSERT_EQ(sourceCatalogue.lastIndex(), 0);
  const SourceDescription& source = sourceCatalogue.entry(0);
  EXPECT_EQ(source.name, "Weather");
  EXPECT_EQ(source.database, "weather-db");
  EXPECT_EQ(source.port, "210");
  EXPECT_EQ(source.server, "10.0.0.1");
  EXPECT_EQ(source.path, path);
}

TEST(SourceFileTest, WritingReplacesAnOldFileAndAFailedWriteKeepsIt) {
  TempDirectory directory;
  const std::string path = directory.file("s.src");
  ASSERT_EQ(writeSourceFile(path.c_str(), "Old", "db", "210", "old.example"), 0);
  const std::string old = testing::readFile(path);
  {
    // The headline alone, "Headline: New\n", takes 14 bytes, so a limit of 16 lets the write fail
    // partway. The enclosing block ends the limit before the later write that must succeed.
    testing::FileSizeLimit limit(16);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(writeSourceFile(path.c_str(), "New", "db", "210", "new.example"), -1);
  }
  // The old contents must survive the failure in full, so a writer that truncated the file in
  // place before writing would not pass.
  EXPECT_EQ(testing::readFile(path), old);
  ASSERT_EQ(writeSourceFile(path.c_str(), "New", "db", "210", "new.example"), 0);
  EXPECT_NE(testing::readFile(path).find("Headline: New\n"), std::string::npos);
  // The writer does not create missing directories; it returns -1.
  EXPECT_EQ(writeSourceFile(directory.file("no/such/dir.src").c_str(), "N", "d", "1", "s"), -1);
}

TEST(SourceFileTest, ANameLongerThanTwentyIsWrittenWholeButReadCut) {
  TempDirectory directory;
  const std::string path = directory.file("long.src");
  // 30 characters; the catalogue keeps the first 20, "A very long source n".
  const std::string name = "A very long source name indeed";
  ASSERT_EQ(writeSourceFile(path.c_str(), name.c_str(), "db", "210", "host"), 0);
  EXPECT_NE(testing::readFile(path).find(name), std::string::npos);
  sourceCatalogue.clear();
  ASSERT_EQ(readSourceFile(path.c_str()), 0);
  EXPECT_EQ(sourceCatalogue.entry(0).name, name.substr(0, 20));
}

// A file that can't be opened gives -1 and exactly one error box. Contents that lack a needed line
// also give -1, but without a box, as SourceFileReadTest checks.
TEST(SourceFileTest, AMissingFileIsReported) {
  TempDirectory directory;
  const std::string path = directory.file("gone.src");
  ErrorBoxRecorder errors;
  sourceCatalogue.clear();
  EXPECT_EQ(readSourceFile(path.c_str()), -1);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "error opening datafile '" + path + "'!\n");
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
}

// What a source file reads back as; added is false when it is not entered.
struct ReadCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string contents;
  bool added;
  std::string sourceName;
  std::string server;
  std::string port;
  std::string database;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class SourceFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SourceFileReadTest, ReadsWhatTheLinesHold) {
  const ReadCase& c = GetParam();
  TempDirectory directory;
  const std::string path = directory.file("case.src");
  testing::writeFile(path, c.contents);
  sourceCatalogue.clear();
  ErrorBoxRecorder errors;
  EXPECT_EQ(readSourceFile(path.c_str()), c.added ? 0 : -1);
  EXPECT_TRUE(errors.messages.empty());
  // Nothing was entered, so there is no entry 0 to compare and the other expected fields are left
  // blank.
  if (!c.added) {
    EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
    return;
  }
  ASSERT_EQ(sourceCatalogue.lastIndex(), 0);
  const SourceDescription& source = sourceCatalogue.entry(0);
  EXPECT_EQ(source.name, c.sourceName);
  EXPECT_EQ(source.server, c.server);
  EXPECT_EQ(source.port, c.port);
  EXPECT_EQ(source.database, c.database);
}

// Ends in a line feed so that a case can put another line behind it, as HeadlineWithoutLineFeed
// does.
const std::string kPortAndDatabase = "\t:tcp-port 210\n\t:database-name \"db\"\n";

// Address and name both set the server, and the later line wins. A headline ending in ".src"
// escapes the cut at 20 characters. KeyInTheHeadline sets both name and server from one line.
// NulEndsALine passes its length, 25, because construction from a plain literal would stop at the
// NUL. In LongLineIsSplit a piece holds 127 characters; 10 go to the key, blank and quote, which
// leaves 117 of the 200 h's, and the remainder holds no key and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceFileReadTest,
    ::testing::Values(
        ReadCase{"AddressThenName", "Headline: N\n:ip-address \"1.2.3.4\"\n:ip-name \"host\"\n" + kPortAndDatabase,
                 true, "N", "host", "210", "db"},
        ReadCase{"NameThenAddress", "Headline: N\n:ip-name \"host\"\n:ip-address \"1.2.3.4\"\n" + kPortAndDatabase,
                 true, "N", "1.2.3.4", "210", "db"},
        ReadCase{"SrcEndsTheName", "Headline: news.src\n:ip-name \"h\"\n" + kPortAndDatabase, true, "news", "h",
                 "210", "db"},
        ReadCase{"SrcKeepsALongName",
                 "Headline: a name longer than twenty.src\n:ip-name \"h\"\n" + kPortAndDatabase, true,
                 "a name longer than twenty", "h", "210", "db"},
        ReadCase{"MissingClosingQuote", "Headline: N\n:ip-name \"host\n" + kPortAndDatabase, true, "N", "host",
                 "210", "db"},
        ReadCase{"LastLineWithoutLineFeedKeepsItsQuote",
                 "Headline: N\n:ip-name \"h\"\n:tcp-port 210\n:database-name \"db\"", true, "N", "h", "210",
                 "db\""},
        ReadCase{"HeadlineWithoutLineFeed", ":ip-name \"h\"\n" + kPortAndDatabase + "Headline: Short", true,
                 "Short", "h", "210", "db"},
        ReadCase{"KeyInTheHeadline", "Headline: ip-name test\n:tcp-port 1\n:database-name d\n", true,
                 "ip-name test", "test", "1", "d"},
        ReadCase{"KeysAnywhereInALine", "Headline: N\nxx ip-name yy\n" + kPortAndDatabase, true, "N", "yy", "210",
                 "db"},
        ReadCase{"TrailingBlanksStay", "Headline: N  \n:ip-name h  \n" + kPortAndDatabase, true, "N  ", "h  ",
                 "210", "db"},
        ReadCase{"CrLfReadsLikeLf",
                 "Headline: N\r\n(: source\r\n\t:ip-name \"h\"\r\n\t:tcp-port 210\r\n\t:database-name \"db\"\r\n)\r\n",
                 true, "N", "h", "210", "db"},
        ReadCase{"EmptyQuotedValue", "Headline: N\n:ip-name \"\n" + kPortAndDatabase, true, "N", "", "210", "db"},
        ReadCase{"NoHeadline", ":ip-name \"h\"\n" + kPortAndDatabase, false, "", "", "", ""},
        ReadCase{"NoPort", "Headline: N\n:ip-name \"h\"\n:database-name \"db\"\n", false, "", "", "", ""},
        ReadCase{"EmptyFile", "", false, "", "", "", ""},
        ReadCase{"NulEndsALine", std::string("Headline: N\0:ip-name \"x\"\n", 25) + ":ip-name \"h\"\n" + kPortAndDatabase,
                 true, "N", "h", "210", "db"},
        ReadCase{"LongLineIsSplit",
                 "Headline: N\n:ip-name \"" + std::string(200, 'h') + "\"\n" + kPortAndDatabase, true, "N",
                 std::string(127 - 10, 'h'), "210", "db"}),
    [](const ::testing::TestParamInfo<ReadCase>& testCase) { return testCase.param.name; });

struct ValueCase {
  // What follows the key on its line, including the line feed if there is one.
  std::string rest;
  std::string value;
};

// Leading blanks go, then one opening quote; at the end the line feed goes together with one quote
// directly before it. Without a line feed the closing quote stays, so "host\"" keeps it. A tab is
// not skipped as a blank is, so in the tab case the opening quote behind it stays too. Quotes
// inside the value are untouched.
TEST(SourceValueTest, TakesTheTextAfterTheKey) {
  const ValueCase cases[] = {
      {" \"host\"\n", "host"},  {"   host\n", "host"},     {" \"host\n", "host"},
      {" \"host\"", "host\""},  {" host", "host"},         {"\n", ""},
      {" \"\n", ""},            {" \"\"\n", ""},           {" a \"b\" c\n", "a \"b\" c"},
      {"\t\"tab\"\n", "\t\"tab"}, {"", ""},               {" \"a\"\"\n", "a\""},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(sourceValue(c.rest), c.value) << "rest: " << c.rest;
}

}  // namespace
}  // namespace ferret
