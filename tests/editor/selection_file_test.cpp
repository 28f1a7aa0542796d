/*
 * Checks how selections are collected in a text file. The pure text conversion is tested by
 * itself; the other tests drive copyAndSave with a question that a fixture answers, then read the
 * file back from disk. The name is asked for when no file is open, and the open file takes further
 * selections until it is closed.
 */
#include "editor/selection_file.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

// The separator brings its own newline in front, so a selection that already ends in a line end is
// followed by an empty line. In "\r\r\n" only the second CR stands before the LF and goes.
TEST(SelectionFileText, CrLfPairsBecomeNewlinesAndTheSeparatorFollows) {
  struct Case {
    const char* selection;
    const char* written;
  };
  const Case cases[] = {
      {"one line", "one line\n=====\n"},
      {"a\r\nb\r\n", "a\nb\n\n=====\n"},
      {"unix\nlines", "unix\nlines\n=====\n"},
      {"lone\rcr\r", "lone\rcr\r\n=====\n"},  // only a CR before a LF goes
      {"\r\r\n", "\r\n\n=====\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(selectionFileText(c.selection), c.written) << c.selection;
}

class SelectionFileTest : public ::testing::Test {
 protected:
  /// Answers the name question with name_ (or cancels) and counts the questions.
  SelectionFileQuestion question() {
    // The lambda reads name_ and cancel_ when it is asked, not when it is made. On cancel it
    // leaves the proposed name untouched.
    return [this](std::string& name) {
      ++asked_;
      proposed_ = name;
      if (cancel_)
        return cmCancel;
      name = name_;
      return cmOK;
    };
  }

  // Must be declared before name_, whose initial value is built from it.
  testing::TempDirectory directory_;
  std::string name_ = directory_.file("collected.txt");
  std::string proposed_;
  int asked_ = 0;
  bool cancel_ = false;
  SelectionFile file_;
};

TEST_F(SelectionFileTest, TwoSelectionsAppendToTheFileAskedForOnce) {
  testing::writeFile(name_, "earlier\n");
  file_.copyAndSave("first\r\nline", question());
  file_.copyAndSave("second", question());
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(proposed_, "*.*");
  EXPECT_TRUE(file_.isOpen());
  // Each selection is on disk at once, while the file is still open.
  EXPECT_EQ(testing::readFile(name_), "earlier\nfirst\nline\n=====\nsecond\n=====\n");
}

TEST_F(SelectionFileTest, NoSelectionAsksNothingAndWritesNothing) {
  file_.copyAndSave("", question());
  EXPECT_EQ(asked_, 0);
  EXPECT_FALSE(file_.isOpen());
  EXPECT_FALSE(testing::fileExists(name_));
}

TEST_F(SelectionFileTest, CancelWritesNothingAndTheNextOneAsksAgain) {
  cancel_ = true;
  file_.copyAndSave("text", question());
  EXPECT_FALSE(file_.isOpen());
  EXPECT_FALSE(testing::fileExists(name_));
  cancel_ = false;
  file_.copyAndSave("text", question());
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(testing::readFile(name_), "text\n=====\n");
}

TEST_F(SelectionFileTest, ClosingEndsTheFileAndTheNextOneAsksForANewName) {
  file_.copyAndSave("one", question());
  file_.close();
  EXPECT_FALSE(file_.isOpen());
  name_ = directory_.file("second.txt");
  file_.copyAndSave("two", question());
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(proposed_, "*.*");
  EXPECT_EQ(testing::readFile(directory_.file("collected.txt")), "one\n=====\n");
  EXPECT_EQ(testing::readFile(name_), "two\n=====\n");
}

// The directory does not exist, so opening fails. The failed name is not kept: the second call
// asks again.
TEST_F(SelectionFileTest, AFileThatCannotBeOpenedIsReportedAndNothingStaysOpen) {
  testing::ErrorBoxRecorder errors;
  name_ = directory_.file("no-such-directory/collected.txt");
  file_.copyAndSave("text", question());
  EXPECT_FALSE(file_.isOpen());
  EXPECT_EQ(errors.messages, std::vector<std::string>{"Error opening file " + name_});
  file_.copyAndSave("text", question());
  EXPECT_EQ(asked_, 2);
}

}  // namespace
}  // namespace ferret
