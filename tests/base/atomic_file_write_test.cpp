#include "base/atomic_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::FileSizeLimit;
using testing::TempDirectory;

std::size_t entryCount(const std::string& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(directory))
    ++count;
  return count;
}

TEST(AtomicFileWriteTest, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
  TempDirectory directory;
  const std::string path = directory.file("note.txt");
  ASSERT_EQ(writeFileAtomically(path.c_str(), "first"), 0);
  EXPECT_EQ(testing::readFile(path), "first");
  ASSERT_EQ(writeFileAtomically(path.c_str(), "second, longer"), 0);
  EXPECT_EQ(testing::readFile(path), "second, longer");
  ASSERT_EQ(writeFileAtomically(path.c_str(), ""), 0);
  EXPECT_EQ(testing::readFile(path), "");
  EXPECT_EQ(entryCount(directory.path()), 1u);
}

TEST(AtomicFileWriteTest, AWriteFailingPartWayLeavesTheOldFile) {
  TempDirectory directory;
  const std::string path = directory.file("question.qst");
  testing::writeFile(path, "old contents");
  FileSizeLimit limit(64);
  ASSERT_TRUE(limit.active());
  EXPECT_EQ(writeFileAtomically(path.c_str(), std::string(4096, 'x')), -1);
  EXPECT_EQ(testing::readFile(path), "old contents");
  EXPECT_EQ(entryCount(directory.path()), 1u);  // the temporary file is gone
}

TEST(AtomicFileWriteTest, FailsWhereTheFileCannotBeWritten) {
  TempDirectory directory;
  EXPECT_EQ(writeFileAtomically(directory.file("missing/dir/file").c_str(), "x"), -1);
  EXPECT_EQ(writeFileAtomically(directory.path().c_str(), "x"), -1);  // a directory
  EXPECT_EQ(writeFileAtomically("", "x"), -1);
  EXPECT_EQ(writeFileAtomically(nullptr, "x"), -1);
}

TEST(AtomicFileWriteTest, KeepsThePermissions) {
  TempDirectory directory;
  const std::string path = directory.file("mode");
  testing::writeFile(path, "a");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(writeFileAtomically(path.c_str(), "b"), 0);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicFileWriteTest, KeepsTheOwnerWhereItMay) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to another user";
  TempDirectory directory;
  const std::string path = directory.file("owned");
  testing::writeFile(path, "a");
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(writeFileAtomically(path.c_str(), "b"), 0);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(AtomicFileWriteTest, WritesPiecesOneAfterTheOtherAndTellsCreatingFromWriting) {
  TempDirectory directory;
  const std::string path = directory.file("pieces");
  const std::string_view pieces[] = {"one ", "", "two"};
  EXPECT_EQ(writePiecesAtomically(path.c_str(), pieces), AtomicWriteStatus::kWritten);
  EXPECT_EQ(testing::readFile(path), "one two");
  EXPECT_EQ(writePiecesAtomically(directory.file("missing/file").c_str(), pieces), AtomicWriteStatus::kNotCreated);
  const std::string big(100000, 'x');
  const std::string_view large[] = {big};
  FileSizeLimit limit(1000);
  ASSERT_TRUE(limit.active());
  EXPECT_EQ(writePiecesAtomically(path.c_str(), large), AtomicWriteStatus::kNotWritten);
  EXPECT_EQ(testing::readFile(path), "one two");
}

TEST(AtomicFileWriteTest, RefusesReadOnlyFiles) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write read-only files";
  TempDirectory directory;
  const std::string path = directory.file("mode");
  testing::writeFile(path, "b");
  ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
  EXPECT_EQ(writeFileAtomically(path.c_str(), "c"), -1);
  EXPECT_EQ(testing::readFile(path), "b");
}

TEST(AtomicFileWriteTest, ReplacesTheFileBehindASymbolicLink) {
  TempDirectory directory;
  const std::string target = directory.file("target");
  const std::string link = directory.file("link");
  testing::writeFile(target, "old");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(writeFileAtomically(link.c_str(), "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::readFile(target), "new");
}

}  // namespace
}  // namespace ferret
