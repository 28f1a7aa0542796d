/*
 * Checks the path logic of a file dialog: matching wildcards, making typed paths absolute, listing
 * a directory, and deciding whether typed text sets a wildcard, enters a directory or chooses a
 * file. Matching and path resolution use plain tables. Listing, typed names and the question
 * before replacing work on real files in a temporary directory made for each test.
 */
#include "desktop/file_dialog_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using Kind = FileDialogInput::Kind;

TEST(FileDialogWildcard, MatchesAsOnTheOldSystemsWithoutCase) {
  struct Case {
    const char* name;
    const char* wildcard;
    bool matches;
  };
  // A leading dot follows a rule of its own: "*.*" takes notes, which has no dot at all, but not
  // .hidden, which needs a wildcard such as ".*".
  const Case cases[] = {
      {"notes", "*.*", true},        // "*.*" is every file, extension or not
      {"notes.src", "*.SRC", true},  // letter case does not count
      {"NOTES.SRC", "*.src", true},
      {"notes.src.bak", "*.src", false},
      {"a.qst", "?.qst", true},
      {"ab.qst", "?.qst", false},
      {".hidden", "*.*", false},  // hidden names only for a wildcard that asks for them
      {".hidden", ".*", true},
      {"x", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesWildcard(c.name, c.wildcard), c.matches) << c.name << " / " << c.wildcard;
}

// HOME gets a fixed value first, so the ~ cases do not depend on who runs the test.
TEST(FileDialogPaths, AbsolutePathResolvesRelativeHomeAndDots) {
  ::setenv("HOME", "/home/user", 1);
  struct Case {
    const char* input;
    const char* path;
  };
  // A relative input counts from /work/dir. In "./a/./b/../c" the single dots vanish and ".."
  // removes b, which leaves /work/dir/a/c. The root has no parent, so "/../.." stays at "/".
  const Case cases[] = {
      {"doc.txt", "/work/dir/doc.txt"},
      {"  doc.txt ", "/work/dir/doc.txt"},
      {"../up.txt", "/work/up.txt"},
      {"./a/./b/../c", "/work/dir/a/c"},
      {"/abs//x", "/abs/x"},
      {"/../..", "/"},
      {"~", "/home/user"},
      {"~/notes.src", "/home/user/notes.src"},
      {"Mixed Case.TXT", "/work/dir/Mixed Case.TXT"},  // kept as typed
  };
  for (const Case& c : cases)
    EXPECT_EQ(absolutePath("/work/dir", c.input), c.path) << c.input;
  EXPECT_EQ(parentDirectory("/a/b"), "/a");
  EXPECT_EQ(parentDirectory("/a"), "/");
  EXPECT_EQ(lastComponent("/a/b.txt"), "b.txt");
}

class FileDialogDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running on an incomplete directory.
    ASSERT_EQ(::mkdir(directory_.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(directory_.file(".git").c_str(), 0755), 0);
    testing::writeFile(directory_.file("b.src"), "");
    testing::writeFile(directory_.file("A.SRC"), "");
    testing::writeFile(directory_.file("c.txt"), "");
    testing::writeFile(directory_.file(".profile"), "");
  }
  testing::TempDirectory directory_;
};

TEST_F(FileDialogDirectory, ListsParentThenDirectoriesThenMatchingFiles) {
  const std::vector<FileDialogEntry> all = listFileDialogEntries(directory_.path(), "*.*");
  // Files are ordered without regard to where they were created: A.SRC was written after b.src but
  // comes first. The hidden .git and .profile are missing even under "*.*".
  const std::vector<FileDialogEntry> expected = {
      {"..", true}, {"sub", true}, {"A.SRC", false}, {"b.src", false}, {"c.txt", false}};
  EXPECT_EQ(all, expected);
  const std::vector<FileDialogEntry> sources = listFileDialogEntries(directory_.path(), "*.src");
  // The wildcard filters files only; sub stays in the list although it does not match "*.src", and
  // so does the parent.
  const std::vector<FileDialogEntry> expectedSources = {{"..", true}, {"sub", true}, {"A.SRC", false}, {"b.src", false}};
  EXPECT_EQ(sources, expectedSources);
  EXPECT_EQ(listFileDialogEntries("/", "*.*").front().name == "..", false);  // the root has no parent
}

TEST_F(FileDialogDirectory, TypedNamesSetAWildcardEnterADirectoryOrChooseAFile) {
  const std::string& dir = directory_.path();
  struct Case {
    const char* input;
    Kind kind;
    std::string directory;
    std::string wildcard;
    std::string path;
  };
  const Case cases[] = {
      {"   ", Kind::kNothing, "", "", ""},
      {"*.qst", Kind::kWildcard, dir, "*.qst", ""},
      {"sub/*.src", Kind::kWildcard, dir + "/sub", "*.src", ""},
      {"sub", Kind::kDirectory, dir + "/sub", "", ""},
      {"..", Kind::kDirectory, parentDirectory(dir), "", ""},
      {"c.txt", Kind::kFile, "", "", dir + "/c.txt"},
      {"not-yet.txt", Kind::kFile, "", "", dir + "/not-yet.txt"},  // a new file, for saving
      {"sub/new.src", Kind::kFile, "", "", dir + "/sub/new.src"},
  };
  for (const Case& c : cases) {
    const FileDialogInput input = interpretFileDialogInput(dir, c.input);
    EXPECT_EQ(input.kind, c.kind) << c.input;
    EXPECT_EQ(input.directory, c.directory) << c.input;
    EXPECT_EQ(input.wildcard, c.wildcard) << c.input;
    EXPECT_EQ(input.path, c.path) << c.input;
  }
}

TEST(ReplaceQuestion, AskedOnlyWhereSomethingWouldBeReplaced) {
  testing::TempDirectory directory;
  const std::string decoy = directory.file("decoy.txt");
  testing::writeFile(decoy, "precious");
  // Comparing the optional with a string also fails when it is empty, so this checks that the
  // question is asked and how it is worded.
  EXPECT_EQ(replaceQuestion(decoy), decoy + " already exists. Replace it?");
  EXPECT_FALSE(replaceQuestion(directory.file("new.txt")).has_value());
  // The target is never created, so a check that followed the link would find nothing and leave
  // the question out.
  ASSERT_EQ(::symlink(directory.file("gone").c_str(), directory.file("link").c_str()), 0);
  EXPECT_TRUE(replaceQuestion(directory.file("link")).has_value()) << "a dangling link is replaced too";
}

}  // namespace
}  // namespace ferret
