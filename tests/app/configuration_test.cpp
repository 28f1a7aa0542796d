/*
 * Checks how configuration text changes the program's settings. Most cases write a temporary
 * ferret.cnf, read it over the defaults and compare the three path settings; the search limits are
 * tested by passing lines straight to applyConfigurationLine. The settings and limits are shared
 * by the whole program, so each test puts them back to a known state before it reads anything.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "app/startup.h"
#include "base/settings.h"
#include "session/search_run.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::TempDirectory;

// The settings after reading a ferret.cnf holding contents over the defaults.
struct Settings {
  std::string common;
  std::string local;
  std::string spool;
};

Settings settingsAfterReading(const std::string& contents) {
  // Without this, values set by an earlier test would show through wherever the file sets nothing.
  setDefaultSettings();
  TempDirectory directory;
  const std::string path = directory.file("ferret.cnf");
  testing::writeFile(path, contents);
  // A failed read is recorded but does not stop the helper, which then returns the settings as
  // they stand.
  EXPECT_EQ(readConfigurationFile(path.c_str()), 0);
  return Settings{commonSourceDir, localSourceDir, spoolPath};
}

struct ConfigurationCase {
  // Becomes part of the test's name through the lambda at the end of the list, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  std::string contents;
  std::string common;  // "" keeps the default
  std::string local;
  std::string spool;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the type. Failures
// then show the case's name instead of raw bytes.
void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationTest : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(ConfigurationTest, SetsWhatTheFileSays) {
  const ConfigurationCase& c = GetParam();
  setDefaultSettings();
  // Copied before settingsAfterReading overwrites the shared settings, so that an empty expected
  // text can be compared with the default.
  const Settings defaults{commonSourceDir, localSourceDir, spoolPath};
  const Settings read = settingsAfterReading(c.contents);
  EXPECT_EQ(read.common, c.common.empty() ? defaults.common : c.common);
  EXPECT_EQ(read.local, c.local.empty() ? defaults.local : c.local);
  EXPECT_EQ(read.spool, c.spool.empty() ? defaults.spool : c.spool);
}

// 150 characters and a line feed: the first 99 set the spool file, the other 51 the local directory.
const std::string k150 = "spoolfile /tmp/" + std::string(84, 'a') + "localsourcedir /x/" + std::string(33, 'b') + "\n";

// An empty text in the last three places means that the setting must keep its default. The case
// with a NUL gives its length, 22, because a string built from the pointer alone would end at the
// NUL: 16 characters before it, the NUL, "rest" and the line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationTest,
    ::testing::Values(
        ConfigurationCase{"KeyInCapitalsBlanksSkippedBackslashesMapped", "LOCALSOURCEDIR   D:\\SRC\\\n", "",
                          "D:/SRC/", ""},
        ConfigurationCase{"AllThreeKeys",
                          "commonsourcedir /srv/common/\nlocalsourcedir /home/u/src/\nspoolfile /tmp/doc.txt\n",
                          "/srv/common/", "/home/u/src/", "/tmp/doc.txt"},
        ConfigurationCase{"DirectoryWithoutSeparatorVerbatim", "commonsourcedir /src\n", "/src", "", ""},
        ConfigurationCase{"SpoolFileFromDosNotes", "spoolfile D:\\TMP\\DOC.TXT\n", "", "", "D:/TMP/DOC.TXT"},
        ConfigurationCase{"EqualsSignWithoutSpaceIgnored", "spoolfile=/tmp/x\n", "", "", ""},
        ConfigurationCase{"EqualsSignKeptInValue", "spoolfile = /tmp/x\n", "", "", "= /tmp/x"},
        ConfigurationCase{"KeyFollowedByLetters", "SpoolFileName /tmp/y\n", "", "", "/tmp/y"},
        ConfigurationCase{"TrailingBlanksKept", "spoolfile /tmp/z  \n", "", "", "/tmp/z  "},
        ConfigurationCase{"TabsAfterTheSpaceSkipped", "spoolfile \t /tmp/t\n", "", "", "/tmp/t"},
        ConfigurationCase{"SecondLineWins", "commonsourcedir /one/\ncommonsourcedir /two/\n", "/two/", "", ""},
        ConfigurationCase{"CommentSkipped", "#commonsourcedir /c/\n", "", "", ""},
        ConfigurationCase{"HashAfterBlanksMatchesNothing", "  #spoolfile /c\n   spoolfile /d\n", "", "", ""},
        ConfigurationCase{"UnknownKeyIgnored", "proxy /p/\n", "", "", ""},
        ConfigurationCase{"CrLfLineEnds", "spoolfile /tmp/w\r\ncommonsourcedir /c/\r\n", "/c/", "", "/tmp/w"},
        ConfigurationCase{"LastLineWithoutLineFeed", "spoolfile /tmp/v", "", "", "/tmp/v"},
        ConfigurationCase{"LineSplitAt99", k150, "", "/x/" + std::string(33, 'b'), "/tmp/" + std::string(84, 'a')},
        ConfigurationCase{"NulEndsTheValue", std::string("spoolfile /tmp/n\0rest\n", 22), "", "", "/tmp/n"},
        ConfigurationCase{"BinaryBytesStayInTheSetting", "spoolfile /tmp/\xff\x01\n", "", "", "/tmp/\xff\x01"}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& testCase) { return testCase.param.name; });

TEST(ConfigurationTest, TheSearchLimitsAreNumbersWithinTheirRange) {
  // 32 and 8 are the values of a fresh RunLimits, so they show that a line was not accepted. 256
  // is accepted and 257 is not; 0, -4 and "many" are ignored as well. The third case shows that
  // the limit per server may be larger than the overall one.
  const struct {
    const char* lines;
    int overall;
    int perServer;
  } cases[] = {
      {"maxsearches 10\n", 10, 8},
      {"MaxSearchesPerServer 3\n", 32, 3},
      {"maxsearchesperserver 2\nmaxsearches 1\n", 1, 2},
      {"maxsearches 0\nmaxsearchesperserver many\n", 32, 8},
      {"maxsearches 257\nmaxsearchesperserver -4\n", 32, 8},
      {"maxsearches 256\n", 256, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // runLimits() gives access to one shared object, so each case starts from fresh limits.
    runLimits() = RunLimits{};
    std::string text = c.lines;
    std::size_t start = 0;
    while (start < text.size()) {
      // Each piece keeps its line feed: for "maxsearches 10" the line feed is at 14, the piece has
      // 15 characters and start becomes 15, which ends the loop. Every text must end in a line
      // feed, or end would be npos, start would wrap to 0 and the loop would not end.
      const std::size_t end = text.find('\n', start);
      applyConfigurationLine(text.substr(start, end - start + 1).c_str());
      start = end + 1;
    }
    EXPECT_EQ(runLimits().overall, c.overall);
    EXPECT_EQ(runLimits().perServer, c.perServer);
  }
  // Leaves default limits behind for tests that run later in the same process.
  runLimits() = RunLimits{};
}

TEST(ConfigurationTest, EmptyValueIsAllowed) {
  // This needs its own test, since an empty expected text in the table above stands for the
  // default.
  const Settings read = settingsAfterReading("commonsourcedir    \n");
  EXPECT_EQ(read.common, "");
}

TEST(ConfigurationTest, AMissingFileLeavesTheDefaults) {
  setDefaultSettings();
  // A copy, so that the comparison below does not compare the setting with itself.
  const std::string spool = spoolPath;
  TempDirectory directory;
  EXPECT_EQ(readConfigurationFile(directory.file("ferret.cnf").c_str()), -1);
  EXPECT_EQ(spoolPath, spool);
}

TEST(ConfigurationTest, AVeryLongFileOfOneLineStaysWithinTheSettings) {
  std::string contents;
  // Makes 50 pieces of 210 characters, 10500 in all, without a single line feed, so the reader has
  // to cut the text by its limit.
  for (int i = 0; i < 50; ++i)
    contents += "spoolfile " + std::string(200, 'p');
  const Settings read = settingsAfterReading(contents);
  // Only the length is checked, as the text itself depends on where the cuts fall.
  EXPECT_LT(read.spool.size(), kPathSettingCapacity);
  EXPECT_LE(read.spool.size(), kConfigurationLineLimit);
}

}  // namespace
}  // namespace ferret
