#include "session/run_limits_configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

// Limits that are neither the defaults nor any value below, so a line that
// wrongly resets a limit shows.
constexpr RunLimits kBefore{20, 4};

TEST(RunLimitsConfigurationTest, ALineSetsALimitOnlyWithANumberInRange) {
  const struct {
    const char* line;
    bool isLimitLine;
    int overall;
    int perServer;
  } cases[] = {
      // valid
      {"maxsearches 10", true, 10, 4},
      {"MaxSearchesPerServer 3", true, 20, 3},
      {"maxsearches 1", true, 1, 4},
      {"maxsearches 256", true, 256, 4},
      {"maxsearches \t 7  \r", true, 7, 4},  // blanks around it, the CR of a CR LF line end
      {"maxsearches +5", true, 5, 4},
      {"maxsearchesX 6", true, 6, 4},  // what follows the key's letters is not looked at
      // out of range
      {"maxsearches 0", true, 20, 4},
      {"maxsearches 257", true, 20, 4},
      {"maxsearchesperserver -4", true, 20, 4},
      {"maxsearches 99999999999999999999999", true, 20, 4},
      // missing
      {"maxsearches", true, 20, 4},
      {"maxsearches   ", true, 20, 4},
      {"maxsearches=3", true, 20, 4},            // no space, no value
      {"maxsearchesperserver\t2", true, 20, 4},  // a tab is not the space that starts a value
      // garbage
      {"maxsearches many", true, 20, 4},
      {"maxsearches 12abc", true, 20, 4},
      {"maxsearches 1.5", true, 20, 4},
      {"maxsearches 0x10", true, 20, 4},
      {"maxsearchesperserver 2 3", true, 20, 4},
      {"maxsearches -", true, 20, 4},
      // other lines
      {"maxsearch 2", false, 20, 4},
      {" maxsearches 2", false, 20, 4},
      {"spoolfile 2", false, 20, 4},
      {"", false, 20, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RunLimits limits = kBefore;
    EXPECT_EQ(applyRunLimitsLine(c.line, limits), c.isLimitLine);
    EXPECT_EQ(limits.overall, c.overall);
    EXPECT_EQ(limits.perServer, c.perServer);
  }
}

TEST(RunLimitsConfigurationTest, AFileIsReadByTheConfigurationRules) {
  const struct {
    const char* name;
    std::string contents;
    int overall;
    int perServer;
  } cases[] = {
      {"both keys among others", "# limits\nspoolfile /tmp/x\nmaxsearches 3\nmaxsearchesperserver 2\n", 3, 2},
      {"the later line wins", "maxsearches 3\nmaxsearches 5\nmaxsearches junk\n", 5, 4},
      {"a comment sets nothing", "#maxsearches 3\n", 20, 4},
      {"CR LF line ends", "maxsearches 9\r\nmaxsearchesperserver 1\r\n", 9, 1},
      {"no line end on the last line", "maxsearchesperserver 6", 20, 6},
      {"a NUL ends the line",
       std::string("maxsearches 2\0"
                   "7\n",
                   16),
       2, 4},
      // The first 99 characters are one line, the rest another.
      {"a long line is cut at 99", "spoolfile " + std::string(89, 'p') + "maxsearches 11\n", 11, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDirectory directory;
    const std::string path = directory.file("ferret.cnf");
    testing::writeFile(path, c.contents);
    RunLimits limits = kBefore;
    EXPECT_EQ(readRunLimits(path.c_str(), limits), 0);
    EXPECT_EQ(limits.overall, c.overall);
    EXPECT_EQ(limits.perServer, c.perServer);
  }
}

TEST(RunLimitsConfigurationTest, AMissingFileLeavesTheLimits) {
  testing::TempDirectory directory;
  RunLimits limits = kBefore;
  EXPECT_EQ(readRunLimits(directory.file("ferret.cnf").c_str(), limits), -1);
  EXPECT_EQ(readRunLimits(directory.path().c_str(), limits), -1);  // a directory is no file
  EXPECT_EQ(limits.overall, kBefore.overall);
  EXPECT_EQ(limits.perServer, kBefore.perServer);
}

}  // namespace
}  // namespace ferret
