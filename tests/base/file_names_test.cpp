/*
 * Checks a helper that completes a typed name with an extension, and two that ask what a name
 * leads to in the file system. For the latter, a temporary directory holds one file reachable by
 * hard link, symbolic link and roundabout paths, next to names that lead elsewhere or nowhere.
 */
#include "base/file_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

TEST(FileNamesTest, DefaultExtensionIsAddedOnlyToANameWithoutOne) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"weather", "weather.qst"},
      {"/home/u/questions/weather", "/home/u/questions/weather.qst"},
      {"weather.qst", "weather.qst"},
      {"weather.txt", "weather.txt"},     // an extension of the user's own stays
      {"archive.d/weather", "archive.d/weather.qst"},  // a dot in a directory is no extension
      {".hidden", ".hidden.qst"},         // a leading dot is no extension
      {"notes.", "notes."},
      {"/home/u/questions/", "/home/u/questions/"},  // a directory stays a directory
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withDefaultExtension(c.typed, ".qst"), c.expected) << c.typed;
}

TEST(FileNamesTest, SameFileAndWhatExistsLookAtTheFileNotTheName) {
  testing::TempDirectory directory;
  const std::string file = directory.file("spool");
  testing::writeFile(file, "document");
  // Has the same contents as spool but is a file of its own, so comparing contents instead of
  // identity would fail the test.
  testing::writeFile(directory.file("other"), "document");
  ASSERT_EQ(::link(file.c_str(), directory.file("hard").c_str()), 0);
  ASSERT_EQ(::symlink(file.c_str(), directory.file("soft").c_str()), 0);
  // The target is never created: the link itself is there, but following it finds nothing.
  ASSERT_EQ(::symlink(directory.file("gone").c_str(), directory.file("dangling").c_str()), 0);
  struct Case {
    std::string name;
    bool same;    // as file
    bool exists;  // something is there
  };
  // The third name leaves the directory and comes back through its last component: for a directory
  // /tmp/x it is /tmp/x/../x/spool.
  const Case cases[] = {
      {file, true, true},
      {directory.path() + "/./spool", true, true},
      {directory.path() + "/../" + directory.path().substr(directory.path().rfind('/') + 1) + "/spool", true, true},
      {directory.file("hard"), true, true},
      {directory.file("soft"), true, true},
      {directory.file("other"), false, true},
      {directory.file("dangling"), false, true},
      {directory.path(), false, true},
      {directory.file("missing"), false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSameFile(c.name, file), c.same) << c.name;
    EXPECT_EQ(somethingExistsAt(c.name), c.exists) << c.name;
  }
}

}  // namespace
}  // namespace ferret
