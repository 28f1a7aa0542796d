// Loading and saving: the byte round trip, files that are not regular, and
// saves that keep the old file whatever goes wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/lit_words.h"
#include "editor/text_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::readFile;
using testing::TempDirectory;
using testing::writeFile;

// Most tests here follow one path: bytes reach disk through writeFile, loadTextFile brings them
// into the editor, and after an optional edit saveTextFile writes them out for readFile to
// compare. The disk ends of that path use the support helpers, so a fault in loading cannot hide a
// matching fault in saving. The fixture gives each test its own directory and editor, but tests
// that loop over cases reuse that editor from case to case. Failures are judged by the FileResult
// together with what is left in the editor and on disk.
std::string textOf(const TextEditor& editor) { return editor.document().all().joined(); }

class TextFileTest : public ::testing::Test {
 protected:
  TempDirectory directory;
  TextEditor editor;
};

TEST_F(TextFileTest, UneditedTextsSaveByteForByte) {
  std::string everyByte;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
  for (int b = 0; b < 256; ++b)
    everyByte.push_back(static_cast<char>(b));
  // The text with nul bytes passes its length, 11, because a string built from a bare literal
  // would end at the first nul.
  const std::string cases[] = {
      everyByte,
      "dos\r\nlines\r\nmixed\nlone\rcr\r\n",
      "caf\xe9 \x82\xe9t\xe9 (Latin-1 and code page 437)\n\xcd\xcd\xcd",
      std::string("nul\0inside\0", 11),
      "\r",
      "",
  };
  for (const std::string& bytes : cases) {
    const std::string path = directory.file("round.txt");
    writeFile(path, bytes);
    ASSERT_EQ(loadTextFile(path, editor), FileResult::kDone);
    EXPECT_EQ(textOf(editor), bytes);
    // The copy goes to a second name: saving over round.txt would pass even if the save wrote
    // nothing. From the second case on copy.txt already exists, so a shorter text must also leave
    // no tail of the longer one.
    const std::string copy = directory.file("copy.txt");
    ASSERT_EQ(saveTextFile(copy, editor), FileResult::kDone);
    EXPECT_EQ(readFile(copy), bytes);
  }
}

TEST_F(TextFileTest, ALitTextSavesTheBytesItWasLoadedFrom) {
  const std::string bytes = "Headline: Otters\r\nThe otter's den\r\nNa\xefve otters, caf\xc3\xa9\r\n\x01otter\n";
  const std::string path = directory.file("lit.txt");
  writeFile(path, bytes);
  ASSERT_EQ(loadTextFile(path, editor), FileResult::kDone);
  const LitWords lit("otter caf\xc3\xa9", editor.document());
  // The five are Otters, otter's, otters, café and the otter after the control byte, so case and
  // word endings do not prevent a match. The lone Latin-1 byte in the third line must not upset
  // the UTF-8 match after it.
  ASSERT_EQ(lit.count(), 5u);
  for (std::size_t i = 0; i < lit.count(); ++i)  // the moves select the matches; nothing changes
    editor.select(*lit.next(editor.selection()));
  EXPECT_FALSE(editor.modified());
  const std::string copy = directory.file("copy.txt");
  ASSERT_EQ(saveTextFile(copy, editor), FileResult::kDone);
  EXPECT_EQ(readFile(copy), bytes);
}

TEST_F(TextFileTest, EditedCrLfTextKeepsItsLineEnds) {
  const std::string path = directory.file("dos.txt");
  writeFile(path, "one\r\ntwo\r\n");
  ASSERT_EQ(loadTextFile(path, editor), FileResult::kDone);
  // The cursor has to stop before the CR, at offset 3. The new line end then gives
  // "one\r\n\r\ntwo\r\n", and "new" fills the empty line; a bare line feed would show up in the
  // final comparison.
  editor.move(Motion::kLineEnd, false);
  ASSERT_TRUE(editor.newLine());
  ASSERT_TRUE(editor.type("new"));
  EXPECT_TRUE(editor.modified());
  ASSERT_EQ(saveTextFile(path, editor), FileResult::kDone);
  EXPECT_EQ(readFile(path), "one\r\nnew\r\ntwo\r\n");
  EXPECT_FALSE(editor.modified());
}

TEST_F(TextFileTest, SaveKeepsAFileWithTwoNamesOneFile) {
  const std::string path = directory.file("notes.txt");
  const std::string other = directory.file("other-name.txt");
  writeFile(path, "old\n");
  // A save that renamed a new file over notes.txt would give it a new inode and leave the other
  // name with the old text, so the inode and link count are checked as well as the bytes.
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  ASSERT_EQ(loadTextFile(path, editor), FileResult::kDone);
  ASSERT_TRUE(editor.type("new "));
  ASSERT_EQ(saveTextFile(path, editor), FileResult::kDone);
  EXPECT_EQ(readFile(other), "new old\n") << "the other name shows the saved text";
  struct stat first {};
  struct stat second {};
  ASSERT_EQ(::stat(path.c_str(), &first), 0);
  ASSERT_EQ(::stat(other.c_str(), &second), 0);
  EXPECT_EQ(first.st_ino, second.st_ino);
  EXPECT_EQ(first.st_nlink, 2u);
  EXPECT_FALSE(editor.modified());
}

TEST_F(TextFileTest, MissingFileIsAnEmptyText) {
  ASSERT_TRUE(editor.setText("old text"));
  // Starts as true so that only the load can have made it false; likewise the old text above shows
  // that the load really empties the editor.
  bool existed = true;
  EXPECT_EQ(loadTextFile(directory.file("absent.txt"), editor, &existed), FileResult::kDone);
  EXPECT_FALSE(existed);
  EXPECT_EQ(editor.document().size(), 0u);
  EXPECT_FALSE(editor.modified());
}

TEST_F(TextFileTest, FilesLargerThanTheirSizeAreReadToTheEnd) {
  // Files under /proc say they are empty and are made up as they are read.
  ASSERT_EQ(loadTextFile("/proc/self/status", editor), FileResult::kDone);
  // The contents differ from run to run, so only a fixed label and a minimum number of lines are
  // checked.
  EXPECT_NE(textOf(editor).find("Name:"), std::string::npos);
  EXPECT_GT(editor.document().lineCount(), 5u);
}

TEST_F(TextFileTest, OnlyRegularFilesAreReadAndNothingBlocks) {
  const std::string fifo = directory.file("pipe");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The last path runs through "plain", which is created below as a regular file. That makes it an
  // error, unlike an absent file, which loads as an empty text.
  const std::string cases[] = {directory.path(), fifo, "/dev/null", directory.file("plain/child")};
  writeFile(directory.file("plain"), "x");
  for (const std::string& path : cases) {
    ASSERT_TRUE(editor.setText("kept"));
    EXPECT_EQ(loadTextFile(path, editor), FileResult::kReadError) << path;
    EXPECT_EQ(textOf(editor), "kept") << "a failed load keeps the text: " << path;
  }
  EXPECT_EQ(editorDialogCode(FileResult::kReadError), 1);
}

TEST_F(TextFileTest, SaveKeepsPermissionsAndSymbolicLinks) {
  const std::string target = directory.file("target.txt");
  const std::string link = directory.file("link.txt");
  writeFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // A relative link target is resolved from the link's own directory, so this works whatever the
  // working directory is.
  ASSERT_EQ(::symlink("target.txt", link.c_str()), 0);
  ASSERT_EQ(loadTextFile(link, editor), FileResult::kDone);
  ASSERT_TRUE(editor.type("new "));
  ASSERT_EQ(saveTextFile(link, editor), FileResult::kDone);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), "new old");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permission, set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(TextFileTest, FailedSavesLeaveTheOldFileAndTheText) {
  const std::string path = directory.file("kept.txt");
  writeFile(path, "the old contents");
  ASSERT_EQ(loadTextFile(path, editor), FileResult::kDone);
  // 65536 new bytes join the 16 loaded ones, far above the 4096 byte limit below, so the save
  // cannot complete.
  ASSERT_TRUE(editor.type(std::string(64 * 1024, 'x')));
  {
    testing::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(saveTextFile(path, editor), FileResult::kWriteError);
  }
  EXPECT_EQ(readFile(path), "the old contents");
  EXPECT_TRUE(editor.modified());
  EXPECT_EQ(editor.document().size(), 64 * 1024 + 16u);
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    EXPECT_EQ(entry.path().filename(), "kept.txt") << "no temporary file is left behind";

  // These two fail before any text is written, which is why they report a create error and not a
  // write error.
  EXPECT_EQ(saveTextFile(directory.file("no/such/dir.txt"), editor), FileResult::kCreateError);
  EXPECT_EQ(saveTextFile(directory.path(), editor), FileResult::kCreateError) << "a directory is not replaced";
  EXPECT_TRUE(std::filesystem::is_directory(directory.path()));
  EXPECT_TRUE(editor.modified());
  EXPECT_EQ(editorDialogCode(FileResult::kWriteError), 2);
  EXPECT_EQ(editorDialogCode(FileResult::kCreateError), 3);
  EXPECT_EQ(editorDialogCode(FileResult::kNotEnoughMemory), 0);
}

}  // namespace
}  // namespace ferret
