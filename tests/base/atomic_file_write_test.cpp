#include "base/atomic_file_write.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct stat statOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Runs body in a child process as the user nobody (when the test runs as
// root) or as the test's own user; body's result is the child's exit
// status, or -1 when the child could not run it.
int runAsUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

uid_t testUser() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }
gid_t testGroup() { return ::geteuid() == 0 ? kNoGroup : ::getegid(); }

// What a save must keep of the file, whoever saves it.
TEST(AtomicFileWriteTest, KeepsWhatTheFileWasForAUserWithoutRootRights) {
  struct Case {
    const char* name;
    mode_t directoryMode;  // of the directory the file is in
    mode_t fileMode;
    bool ownedByUser;     // else by root (needs the test to run as root)
    bool secondLink;
    bool inPlace;  // the file must stay the same inode
  };
  const Case cases[] = {
      {"own file, writable directory: renamed", 0777, 0640, true, false, false},
      {"writable file in a directory the user cannot write", 0555, 0644, true, false, true},
      {"file with a second hard link", 0777, 0644, true, true, true},
      {"another user's file the user may write", 0777, 0666, false, false, true},
  };
  for (const Case& c : cases) {
    if (!c.ownedByUser && ::geteuid() != 0)
      continue;  // there is no other user to own the file
    TempDirectory top;
    ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
    const std::string directory = top.file("dir");
    ASSERT_EQ(::mkdir(directory.c_str(), 0777), 0);
    const std::string path = directory + "/notes.txt";
    const std::string link = top.file("other-name");
    testing::writeFile(path, "old text of the file");
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
    if (c.secondLink) {
      ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    }
    if (c.ownedByUser) {
      ASSERT_EQ(::chown(path.c_str(), testUser(), testGroup()), 0);
    }
    ASSERT_EQ(::chown(directory.c_str(), testUser(), testGroup()), 0);
    ASSERT_EQ(::chmod(directory.c_str(), c.directoryMode), 0);
    const struct stat before = statOf(path);
    TempDirectory copies;  // where a copy goes when the directory is closed
    ASSERT_EQ(::chmod(copies.path().c_str(), 0777), 0);
    const int result = runAsUser([&] {
      ::setenv("TMPDIR", copies.path().c_str(), 1);
      return writeFileAtomically(path.c_str(), "new") == 0 ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(testing::readFile(path), "new") << c.name;
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << c.name;
    if (c.inPlace) {
      EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    }
    if (c.secondLink) {
      EXPECT_EQ(testing::readFile(link), "new") << c.name << ": the other name sees the new text";
    }
    ::chmod(directory.c_str(), 0777);
    EXPECT_EQ(entryCount(directory), 1u) << c.name << ": no copy or temporary file stays";
    EXPECT_EQ(entryCount(copies.path()), 0u) << c.name << ": the safe copy is deleted";
  }
}

TEST(AtomicFileWriteTest, AFailedWriteInPlacePutsTheOldBytesBack) {
  TempDirectory directory;
  const std::string path = directory.file("linked");
  const std::string link = directory.file("second");
  testing::writeFile(path, "the old text, which must survive");
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  const ino_t inode = inodeOf(path);
  {
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(writeFileAtomically(path.c_str(), std::string(4096, 'x')), -1);
  }
  EXPECT_EQ(testing::readFile(path), "the old text, which must survive");
  EXPECT_EQ(inodeOf(path), inode);
  EXPECT_EQ(inodeOf(link), inode);
  EXPECT_EQ(entryCount(directory.path()), 2u) << "the copy is gone once the old bytes are back";
}

TEST(AtomicFileWriteTest, AFileNoCopyCanBeMadeOfIsNotOverwritten) {
  TempDirectory top;
  ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
  const std::string directory = top.file("closed");
  ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
  const std::string path = directory + "/file";
  testing::writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(directory.c_str(), kNobody, kNoGroup), 0);
  }
  ASSERT_EQ(::chmod(directory.c_str(), 0555), 0);
  const int result = runAsUser([&] {
    ::setenv("TMPDIR", (directory + "/missing").c_str(), 1);  // no place for a copy
    return writeFileAtomically(path.c_str(), "new") == 0 ? 0 : 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(testing::readFile(path), "old");
  ::chmod(directory.c_str(), 0755);
}

}  // namespace
}  // namespace ferret
