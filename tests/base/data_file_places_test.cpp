/*
 * Checks where data files are looked for: the current directory, then the user's configuration
 * directory, then the installed data. Each test builds its own tree in a temporary directory and
 * points the environment variables at it through a guard, so the results do not depend on the
 * user's real settings. The order of the directories decides which file is found, and the listing
 * of places must follow the same order.
 */
#include "base/data_file_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::CurrentDirectoryGuard;
using testing::TempDirectory;
using testing::writeFile;

// Sets an environment variable for one test and puts the old value back.
class EnvironmentGuard {
 public:
  // A null value removes the variable, which is not the same as setting it to an empty string. The
  // old value is copied because setenv may invalidate the pointer that getenv gave.
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  // Empty when the variable was not set at all, so that the destructor removes it and does not
  // leave an empty one.
  std::optional<std::string> old_;
};

class DataFilePlacesTest : public ::testing::Test {
 protected:
  // mkdir makes one level at a time, so each parent comes before its child.
  void SetUp() override {
    ::mkdir(work_.file("cwd").c_str(), 0700);
    ::mkdir(work_.file("config").c_str(), 0700);
    ::mkdir(work_.file("config/ferret").c_str(), 0700);
    ::mkdir(work_.file("home").c_str(), 0700);
    ::mkdir(work_.file("home/.config").c_str(), 0700);
    ::mkdir(work_.file("home/.config/ferret").c_str(), 0700);
  }

  TempDirectory work_;
};

TEST_F(DataFilePlacesTest, TheCurrentDirectoryComesFirstThenTheUsersThenTheInstalledData) {
  EnvironmentGuard xdg("XDG_CONFIG_HOME", work_.file("config").c_str());
  const auto directories = dataFileDirectories();
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0], "./");
  EXPECT_EQ(directories[1], work_.file("config/ferret/"));
  // The installed prefix varies, so only the last 8 characters, the length of "/ferret/", and the
  // leading slash are checked.
  EXPECT_EQ(directories[2].substr(directories[2].size() - 8), "/ferret/");
  EXPECT_EQ(directories[2].front(), '/');
}

TEST_F(DataFilePlacesTest, ConfigurationDirectoryFollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;  // the second place; empty: there is none
  };
  // XDG_CONFIG_HOME counts only when it is an absolute path; unset or relative, it gives way to
  // .config under HOME. With both variables empty or unset the user's place drops out and two
  // directories remain.
  const Case cases[] = {
      {work_.file("config"), work_.file("home"), work_.file("config/ferret/")},
      {std::nullopt, work_.file("home"), work_.file("home/.config/ferret/")},
      {std::string("relative/dir"), work_.file("home"), work_.file("home/.config/ferret/")},
      {std::string(""), std::string(""), ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EnvironmentGuard xdg("XDG_CONFIG_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    EnvironmentGuard home("HOME", c.home ? c.home->c_str() : nullptr);
    const auto directories = dataFileDirectories();
    if (c.expected.empty()) {
      EXPECT_EQ(directories.size(), 2u) << c.expected;
    } else {
      ASSERT_EQ(directories.size(), 3u);
      EXPECT_EQ(directories[1], c.expected);
    }
  }
}

TEST_F(DataFilePlacesTest, TheFirstPlaceThatHoldsTheFileWins) {
  EnvironmentGuard xdg("XDG_CONFIG_HOME", work_.file("config").c_str());
  // The first place is the relative "./", so the process has to stand in the test's own directory.
  CurrentDirectoryGuard cwd(work_.file("cwd"));
  // Nowhere: the current directory's name, so the caller's open fails there.
  EXPECT_EQ(findDataFile("ferret.typ"), "./ferret.typ");
  writeFile(work_.file("config/ferret/ferret.typ"), "TEXT 1\n");
  EXPECT_EQ(findDataFile("ferret.typ"), work_.file("config/ferret/ferret.typ"));
  // The copy in the user's directory is still there, so this shows that the order decides.
  writeFile(work_.file("cwd/ferret.typ"), "TEXT 1\n");
  EXPECT_EQ(findDataFile("ferret.typ"), "./ferret.typ");
  // A directory of that name is not a file.
  ::mkdir(work_.file("cwd/WAISHELP.HLP").c_str(), 0700);
  writeFile(work_.file("config/ferret/WAISHELP.HLP"), "help");
  EXPECT_EQ(findDataFile("WAISHELP.HLP"), work_.file("config/ferret/WAISHELP.HLP"));
}

TEST_F(DataFilePlacesTest, TheListNamesEveryPlace) {
  EnvironmentGuard xdg("XDG_CONFIG_HOME", work_.file("config").c_str());
  const std::string list = listDataFilePlaces("ferret.typ", "./");
  const auto directories = dataFileDirectories();
  std::string expected;
  // Builds the expected text with two spaces before each path and a line break only between paths,
  // so there is none at the end.
  for (const std::string& directory : directories)
    expected += (expected.empty() ? "  " : "\n  ") + directory + "ferret.typ";
  EXPECT_EQ(list, expected);
  EXPECT_NE(list.find(work_.file("config/ferret/ferret.typ")), std::string::npos);
}

}  // namespace
}  // namespace ferret
