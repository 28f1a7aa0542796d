/*
 * Runs the directory helpers against a scratch tree under /tmp and against plain path strings,
 * then checks the history lists, which keep recent entries per numeric id. The fixture builds the
 * tree before its test and removes it afterwards; the path cases compare strings. The history
 * lists outlive a test, so theirs clears them at both ends.
 */
#include "app/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "desktop/history_list.h"

namespace ferret {
namespace {

class DirectoryListing : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/ferret-dirs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* name : {"zeta", "alpha", ".hidden", "Beta"})
      ASSERT_EQ(mkdir((root_ + "/" + name).c_str(), 0700), 0);
    std::ofstream(root_ + "/file.txt") << "x";
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  std::string root_;
};

TEST_F(DirectoryListing, SubdirectoriesSortedParentFirst) {
  // Plain byte order after the parent: '.' (0x2E), then 'B' (0x42), then 'a' (0x61). file.txt is
  // left out because it is no directory.
  const std::vector<std::string> expected = {"..", ".hidden", "Beta", "alpha", "zeta"};
  EXPECT_EQ(listSubdirectories(root_), expected);
  EXPECT_EQ(listSubdirectories(root_ + "/missing"), std::vector<std::string>{".."});
  const auto top = listSubdirectories("/");
  ASSERT_FALSE(top.empty());
  // The root has no parent to go up to.
  EXPECT_NE(top.front(), "..");
}

TEST(ResolveDirectory, RelativeAbsoluteDotsAndHome) {
  struct Case {
    const char* current;
    const char* input;
    const char* result;
  } cases[] = {
      {"/a/b", "c", "/a/b/c"},     {"/a/b", "../c", "/a/c"},  {"/a/b", "/x/./y//", "/x/y"},
      {"/a/b", "  ..  ", "/a"},    {"/a/b", "", "/a/b"},      {"/", "..", "/"},
      {"/a/b", "../../../..", "/"}, {"/a/b/", ".", "/a/b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveDirectory(c.current, c.input), c.result) << c.current << " + " << c.input;
  setenv("HOME", "/home/user", 1);
  EXPECT_EQ(resolveDirectory("/a", "~"), "/home/user");
  EXPECT_EQ(resolveDirectory("/a", "~/src"), "/home/user/src");
  EXPECT_EQ(resolveDirectory("/a", "~other"), "/a/~other");
  EXPECT_EQ(enterDirectory("/a/b", ".."), "/a");
  EXPECT_EQ(enterDirectory("/a/b", "c"), "/a/b/c");
  // Unlike resolveDirectory, enterDirectory takes a name literally: '~' and outer blanks belong to
  // it.
  EXPECT_EQ(enterDirectory("/a/b", "~"), "/a/b/~");
  EXPECT_EQ(enterDirectory("/a/b", " c "), "/a/b/ c ");
}

TEST(HistoryList, NewestFirstUniqueBounded) {
  clearHistories();
  recordHistory(0, "/a");
  recordHistory(0, "/b");
  recordHistory(0, "/a");
  recordHistory(0, "");
  recordHistory(100, "*.txt");
  EXPECT_EQ(historyItems(0), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(historyItems(100), (std::vector<std::string>{"*.txt"}));
  for (int i = 0; i < 50; ++i)
    recordHistory(0, "/d" + std::to_string(i));
  EXPECT_EQ(historyItems(0).size(), kHistoryLimit);
  EXPECT_EQ(historyItems(0).front(), "/d49");
  clearHistories();
  EXPECT_TRUE(historyItems(0).empty());
}

}  // namespace
}  // namespace ferret
