/*
 * Saves questions to files in a temporary directory and opens them again, checking the file's name
 * and content and the state of the QuestionData afterwards. Both flows return 0 on success; a
 * failed open returns -1 and keeps whatever was read before the failure. The source catalogue and
 * the type table are shared by the tests, so the fixture resets them before each one.
 */
#include "question/question_file_flows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sources/source_catalogue.h"
#include "sources/type_table.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::ErrorBoxRecorder;
using testing::TempDirectory;

// Adds a text result of 99 bytes whose two-byte id holds a byte outside ASCII. The headline starts
// with the score, right-aligned to four characters, and the tests differ in that alone.
void addResult(QuestionData& question, const char* headline) {
  const std::uint8_t id[] = {0x01, 0x9c};
  const DocumentId documentId{sizeof id, const_cast<std::uint8_t*>(id)};
  question.resultEntries.append(
      std::make_unique<ResultEntry>("host.example", "210", "db", headline, "TEXT", &documentId, 99, 1));
}

class QuestionFileFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sourceCatalogue.clear();
    typeTable = {TypeEntry{"TEXT", 1}};
  }

  TempDirectory directory_;
};

TEST_F(QuestionFileFlowsTest, ANameWithoutExtensionIsSavedWithQst) {
  QuestionData question;
  question.setQuery("frogs");
  ASSERT_EQ(saveQuestionData(directory_.file("frogs"), question), 0);
  EXPECT_TRUE(testing::fileExists(directory_.file("frogs.qst")));
  EXPECT_FALSE(testing::fileExists(directory_.file("frogs")));
  // A name that already has an extension is used unchanged, even when it is not "qst".
  ASSERT_EQ(saveQuestionData(directory_.file("frogs.txt"), question), 0);
  EXPECT_TRUE(testing::fileExists(directory_.file("frogs.txt")));
}

TEST_F(QuestionFileFlowsTest, SavingReplacesAnOldFile) {
  const std::string path = directory_.file("q.qst");
  testing::writeFile(path, std::string(5000, 'x'));
  QuestionData question;
  question.setQuery("new words");
  ASSERT_EQ(saveQuestionData(path, question), 0);
  EXPECT_EQ(testing::readFile(path).rfind("new words\r\n40\r\n0 ", 0), 0u);
  // The old file held 5000 bytes, so a size under 100 shows that no tail of it is left behind the
  // new text.
  EXPECT_LT(testing::readFile(path).size(), 100u);
}

TEST_F(QuestionFileFlowsTest, ReopenedQuestionListsItsResultsByScoreWithCountAndSources) {
  QuestionData saved;
  saved.setQuery("graphics hardware");
  saved.setMaxDocsText("7");
  // Arrival order differs from score order; 950 is right-aligned with a blank.
  addResult(saved, " 950 Middle");
  addResult(saved, "1000 Best");
  addResult(saved, "  12 Worst");
  saved.selectedSources.insert("papers");
  saved.selectedSources.insert("images");
  saved.rebuildResultLines();
  const std::string path = directory_.file("q.qst");
  ASSERT_EQ(saveQuestionData(path, saved), 0);

  QuestionData opened;
  ASSERT_EQ(openQuestionData(path.c_str(), opened), 0);
  EXPECT_EQ(opened.query, "graphics hardware");
  EXPECT_EQ(opened.maxDocsText, "7");
  EXPECT_EQ(opened.documentCountText(), "3 Documents");
  // Leading blanks of headline lines are not kept; the order by score is.
  const std::vector<std::string> expected = {"1000 Best", "950 Middle", "12 Worst"};
  // Sorted as plain text from the highest down, the lines without blanks would come out as 950,
  // 12, 1000, so the order has to come from the scores.
  EXPECT_EQ(opened.resultLines.items(), expected);
  EXPECT_EQ(opened.selectedSources.items(), (std::vector<std::string>{"images", "papers"}));
  EXPECT_TRUE(opened.relevantEntries.empty());
}

TEST_F(QuestionFileFlowsTest, AFailedOpenKeepsWhatWasRead) {
  ErrorBoxRecorder errors;
  QuestionData missing;
  EXPECT_EQ(openQuestionData(directory_.file("nothing.qst").c_str(), missing), -1);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(errors.messages[0], "Error opening file '" + directory_.file("nothing.qst") + "'");
  EXPECT_EQ(missing.documentCountText(), "0 Documents");

  const std::string shortFile = directory_.file("short.qst");
  // The file ends after its first line, so the open fails once the query has already been stored.
  testing::writeFile(shortFile, "only the words\r\n");
  QuestionData cut;
  EXPECT_EQ(openQuestionData(shortFile.c_str(), cut), -1);
  EXPECT_EQ(cut.query, "only the words");
  EXPECT_TRUE(cut.resultLines.empty());
}

}  // namespace
}  // namespace ferret
