/*
 * Checks that a save either puts the complete new text in place or leaves the old bytes, and that
 * no temporary file or copy stays behind. Two ways of saving are exercised: a new file renamed
 * over the old one, and, where a rename would lose a hard link, an owner or access to the
 * directory, overwriting in place after a copy is made. Failures are forced with a file size
 * limit, with permissions under another user, and with a replaced flush call. The flush tests
 * share the file-scope flushes and flushTarget, so flushTarget has to be set before the write
 * starts.
 */
#include "base/atomic_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"
#include "tests/support/unprivileged.h"

namespace ferret {
namespace {

using testing::FileSizeLimit;
using testing::TempDirectory;
using testing::kNobody;
using testing::kNoGroup;
using testing::runAsUser;
using testing::testGroup;
using testing::testUser;

// Counts the direct entries only; the iterator leaves out the dot entries, so a directory holding
// one saved file gives 1 and a forgotten temporary file shows up as 2.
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
  // Empty text is a valid save: it must leave an empty file, not the longer text from before and
  // not an error.
  ASSERT_EQ(writeFileAtomically(path.c_str(), ""), 0);
  EXPECT_EQ(testing::readFile(path), "");
  EXPECT_EQ(entryCount(directory.path()), 1u);
}

TEST(AtomicFileWriteTest, AWriteFailingPartWayLeavesTheOldFile) {
  TempDirectory directory;
  const std::string path = directory.file("question.qst");
  testing::writeFile(path, "old contents");
  // The 4096 bytes pass the 64-byte limit, so the write starts and then fails. The 12 old bytes
  // can only survive if the new text goes to another file first.
  FileSizeLimit limit(64);
  ASSERT_TRUE(limit.active());
  EXPECT_EQ(writeFileAtomically(path.c_str(), std::string(4096, 'x')), -1);
  EXPECT_EQ(testing::readFile(path), "old contents");
  EXPECT_EQ(entryCount(directory.path()), 1u);  // the temporary file is gone
}

TEST(AtomicFileWriteTest, FailsWhereTheFileCannotBeWritten) {
  TempDirectory directory;
  // A missing parent directory is not created on the way; the save fails instead.
  EXPECT_EQ(writeFileAtomically(directory.file("missing/dir/file").c_str(), "x"), -1);
  EXPECT_EQ(writeFileAtomically(directory.path().c_str(), "x"), -1);  // a directory
  EXPECT_EQ(writeFileAtomically("", "x"), -1);
  EXPECT_EQ(writeFileAtomically(nullptr, "x"), -1);
}

TEST(AtomicFileWriteTest, KeepsThePermissions) {
  TempDirectory directory;
  const std::string path = directory.file("mode");
  testing::writeFile(path, "a");
  // Set explicitly, because the mode a file is created with depends on the umask. A replacement
  // file would otherwise show its own creation mode, not 0640.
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
  // The ids need no accounts, since chown takes bare numbers. They differ from each other so that
  // a swap of user and group would be noticed.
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
  // The empty piece in the middle must neither end the list early nor add anything to the result.
  const std::string_view pieces[] = {"one ", "", "two"};
  EXPECT_EQ(writePiecesAtomically(path.c_str(), pieces), AtomicWriteStatus::kWritten);
  EXPECT_EQ(testing::readFile(path), "one two");
  // kNotCreated means that no file could be opened for the new text, here because the parent
  // directory is missing. kNotWritten below is for a file that was opened but could not take all
  // its bytes, 100000 against a limit of 1000.
  EXPECT_EQ(writePiecesAtomically(directory.file("missing/file").c_str(), pieces), AtomicWriteStatus::kNotCreated);
  const std::string big(100000, 'x');
  const std::string_view large[] = {big};
  FileSizeLimit limit(1000);
  ASSERT_TRUE(limit.active());
  EXPECT_EQ(writePiecesAtomically(path.c_str(), large), AtomicWriteStatus::kNotWritten);
  EXPECT_EQ(testing::readFile(path), "one two");
}

// As root, who may write any file, the write runs as nobody. A new file
// beside it must be written, so that the refusal is the read-only file's and
// not an unreachable directory's.
TEST(AtomicFileWriteTest, RefusesReadOnlyFiles) {
  TempDirectory directory;
  const std::string path = directory.file("mode");
  testing::writeFile(path, "b");
  ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
  ASSERT_EQ(::chown(path.c_str(), testUser(), testGroup()), 0);
  // The directory must belong to the user too, or creating the new file beside the read-only one
  // would fail and the result would be 2.
  ASSERT_EQ(::chown(directory.path().c_str(), testUser(), testGroup()), 0);
  // The lambda reports through its number, since the checks are made by the caller: 0 is the
  // expected refusal, and the other two tell which half went wrong.
  const int result = runAsUser([&] {
    if (writeFileAtomically(directory.file("new").c_str(), "n") != 0)
      return 2;
    return writeFileAtomically(path.c_str(), "c") == -1 ? 0 : 1;
  });
  EXPECT_EQ(result, 0) << "2: the new file was not written; 1: the read-only file was";
  EXPECT_EQ(testing::readFile(path), "b");
  // The two entries are the read-only file and the new one written beside it.
  EXPECT_EQ(entryCount(directory.path()), 2u);  // no temporary file left
}

TEST(AtomicFileWriteTest, ReplacesTheFileBehindASymbolicLink) {
  TempDirectory directory;
  const std::string target = directory.file("target");
  const std::string link = directory.file("link");
  testing::writeFile(target, "old");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(writeFileAtomically(link.c_str(), "new"), 0);
  // A rename onto the link's own name would put a regular file there and leave the target with its
  // old text; this and the next check catch both effects.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::readFile(target), "new");
}

// Gives 0 when the file cannot be examined. An unchanged number before and after a save shows that
// the file was overwritten in place, since a rename brings in another inode.
ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The struct keyword is needed in the return type because stat is also the name of a function.
struct stat statOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

// What a save must keep of the file, whoever saves it.
TEST(AtomicFileWriteTest, KeepsWhatTheFileWasForAUserWithoutRootRights) {
  // Each row is one reason for or against replacing the file by a rename. Only the first row
  // allows it: the directory is writable, the file has one name and the user owns it. Each of the
  // others breaks one of these conditions and so expects the same inode afterwards.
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
    // Other users must be able to pass through the top directory to reach the file once the write
    // runs without root rights.
    ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
    const std::string directory = top.file("dir");
    ASSERT_EQ(::mkdir(directory.c_str(), 0777), 0);
    const std::string path = directory + "/notes.txt";
    // The second name lies outside the file's directory, so the count of one entry at the end
    // holds for the linked case as well.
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
    // The mode is set last, when the file is already there. With 0555 nothing can be created in
    // the directory any more, which forces the copy to go elsewhere.
    ASSERT_EQ(::chmod(directory.c_str(), c.directoryMode), 0);
    // Taken after every change of owner and mode, so that it is the state the save has to
    // preserve.
    const struct stat before = statOf(path);
    // A directory of its own makes a forgotten copy countable; TMPDIR is pointed at it inside the
    // lambda.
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
    // Rows that expect a rename make no claim about the inode.
    if (c.inPlace) {
      EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    }
    if (c.secondLink) {
      EXPECT_EQ(testing::readFile(link), "new") << c.name << ": the other name sees the new text";
    }
    ::chmod(directory.c_str(), 0777);
    // The mode was opened up again just before, so that the directory can be read and later
    // removed.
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
    // The old text is 32 bytes and fits under the limit of 64, so both the copy and the restoring
    // of the old bytes can succeed while the 4096 new bytes cannot. A longer old text would break
    // the test for another reason.
    FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(writeFileAtomically(path.c_str(), std::string(4096, 'x')), -1);
  }
  EXPECT_EQ(testing::readFile(path), "the old text, which must survive");
  EXPECT_EQ(inodeOf(path), inode);
  EXPECT_EQ(inodeOf(link), inode);
  // The two entries are the two names of the one file.
  EXPECT_EQ(entryCount(directory.path()), 2u) << "the copy is gone once the old bytes are back";
}

TEST(AtomicFileWriteTest, AFileNoCopyCanBeMadeOfIsNotOverwritten) {
  TempDirectory top;
  ASSERT_EQ(::chmod(top.path().c_str(), 0755), 0);
  const std::string directory = top.file("closed");
  ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
  const std::string path = directory + "/file";
  testing::writeFile(path, "old");
  // The file itself is writable by everyone, so a refusal can only come from there being no place
  // for a copy.
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(directory.c_str(), kNobody, kNoGroup), 0);
  }
  // With the directory closed and TMPDIR naming a directory that does not exist, neither place can
  // take the copy.
  ASSERT_EQ(::chmod(directory.c_str(), 0555), 0);
  const int result = runAsUser([&] {
    ::setenv("TMPDIR", (directory + "/missing").c_str(), 1);  // no place for a copy
    return writeFileAtomically(path.c_str(), "new") == 0 ? 0 : 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(testing::readFile(path), "old");
  ::chmod(directory.c_str(), 0755);
}

// --- the flushes -------------------------------------------------------------

// What each flush saw: the bytes of the file it flushed and the target's
// bytes at that moment.
struct Flush {
  std::string flushed;
  // Shows on which side of the replacement the flush happened: old text here means the target had
  // not been touched yet.
  std::string targetThen;
  // Set when the descriptor was a directory's; flushed is then empty, since a directory cannot be
  // read as bytes.
  bool directory = false;
};

// Kept at file scope because the flush functions receive nothing but a descriptor. FlushGuard
// empties the list when it is installed.
std::vector<Flush> flushes;
std::string flushTarget;

// Stands in for the flush and records the state at that moment before doing the real one, so the
// save still sees a true result.
int recordingSync(int fd) {
  Flush seen;
  struct stat info {};
  seen.directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  char block[256];
  // pread takes its offset from the bytes gathered so far and leaves the descriptor's own position
  // alone, so the writer is not disturbed. A file of 300 bytes is read as 256, then 44 at offset
  // 256, then 0, which ends the loop.
  for (ssize_t n; (n = ::pread(fd, block, sizeof block, static_cast<off_t>(seen.flushed.size()))) > 0;)
    seen.flushed.append(block, static_cast<std::size_t>(n));
  seen.targetThen = testing::readFile(flushTarget);
  flushes.push_back(seen);
  return ::fsync(fd);
}

// Fails as a disk error would, with errno set as fsync sets it.
int failingSync(int) {
  errno = EIO;
  return -1;
}

/// Installs a flush for one test and puts the real one back at the end.
class FlushGuard {
 public:
  // The call that was installed before is kept for the destructor, so guards must end in the
  // reverse order of their creation.
  explicit FlushGuard(FileSyncCall sync) : before_(replaceFileSync(sync)) { flushes.clear(); }
  ~FlushGuard() { replaceFileSync(before_); }
  // A copy would put the earlier flush back a second time, possibly while another guard is active.
  FlushGuard(const FlushGuard&) = delete;
  FlushGuard& operator=(const FlushGuard&) = delete;

 private:
  FileSyncCall before_;
};

TEST(AtomicFileWriteTest, FlushesTheWholeNewFileOnceBeforeItReplacesTheOld) {
  TempDirectory directory;
  flushTarget = directory.file("notes");
  testing::writeFile(flushTarget, "old");
  FlushGuard guard(recordingSync);
  const std::string_view pieces[] = {"one ", "two"};
  ASSERT_EQ(writePiecesAtomically(flushTarget.c_str(), pieces), AtomicWriteStatus::kWritten);
  // Exactly two: one for the whole file, however many pieces it has, and one for the directory.
  // The indexes below rely on this count.
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_FALSE(flushes[0].directory);
  EXPECT_EQ(flushes[0].flushed, "one two");  // every piece written before the flush
  EXPECT_EQ(flushes[0].targetThen, "old");   // and the old file still in place
  // Then the directory, with the new file under the name: the rename itself
  // reaches the disk.
  EXPECT_TRUE(flushes[1].directory);
  EXPECT_EQ(flushes[1].targetThen, "one two");
  EXPECT_EQ(testing::readFile(flushTarget), "one two");
}

// A file with a second name is written in place: its old bytes are flushed
// to a copy before it is overwritten, and its new bytes before the copy goes.
TEST(AtomicFileWriteTest, InPlaceFlushesTheCopyFirstAndThenTheFile) {
  TempDirectory directory;
  flushTarget = directory.file("notes");
  testing::writeFile(flushTarget, "old bytes");
  ASSERT_EQ(::link(flushTarget.c_str(), directory.file("other").c_str()), 0);
  FlushGuard guard(recordingSync);
  ASSERT_EQ(writeFileAtomically(flushTarget.c_str(), "new"), 0);
  // Overwriting in place changes no directory entry of the target, and the two flushes expected
  // are the copy's and the file's.
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(flushes[0].flushed, "old bytes");
  // The target still has its old bytes while the copy is flushed, so a complete copy is on the
  // disk before the first byte is overwritten.
  EXPECT_EQ(flushes[0].targetThen, "old bytes");
  EXPECT_EQ(flushes[1].flushed, "new");
  EXPECT_EQ(entryCount(directory.path()), 2u);  // the copy is gone
}

TEST(AtomicFileWriteTest, AFailedFlushLeavesTheOldFileAndNoTemporaryOne) {
  TempDirectory directory;
  const std::string path = directory.file("notes");
  testing::writeFile(path, "old");
  const std::string linked = directory.file("linked");
  testing::writeFile(linked, "old too");
  ASSERT_EQ(::link(linked.c_str(), directory.file("second").c_str()), 0);
  // Installed after the files are prepared; from here each flush fails, which covers the renamed
  // file and the linked one in turn.
  FlushGuard guard(failingSync);
  const std::string_view pieces[] = {"new"};
  EXPECT_EQ(writePiecesAtomically(path.c_str(), pieces), AtomicWriteStatus::kNotWritten);
  EXPECT_EQ(testing::readFile(path), "old");
  // In place, without a flushed copy the file is not touched.
  EXPECT_EQ(writeFileAtomically(linked.c_str(), "new"), -1);
  EXPECT_EQ(testing::readFile(linked), "old too");
  // The three entries are notes, linked and second, so both the unfinished new file and the
  // unflushed copy were removed.
  EXPECT_EQ(entryCount(directory.path()), 3u);
}

}  // namespace
}  // namespace ferret
