/*
 * Calls the commands behind the buttons of the question's lists directly, with the index of the
 * focused line or nullopt. Each command changes the QuestionData and tells the view what to redraw
 * or which error to show; the fake view records these calls as strings in events. Tests therefore
 * check both the lists and the events, and an empty events list shows that a command did nothing.
 * The catalogue is global, so it is cleared before and after each test.
 */
#include "question/question_list_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "question/feedback_list.h"
#include "sources/source_catalogue.h"
#include "tests/question/fake_question_view.h"

namespace ferret {
namespace {

class ListCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sourceCatalogue.clear();
    // Deliberately unsorted: the question lists them as Apples, Mid, Zoo, and the indexes in the
    // tests refer to that order.
    for (const char* name : {"Zoo", "Apples", "Mid"})
      addCatalogueEntry(name, (std::string("db-") + name).c_str(), "210", "host", (std::string(name) + ".src").c_str());
    // Built after the catalogue is filled, since the list of available sources is taken at this
    // point.
    data = std::make_unique<QuestionData>();
  }
  void TearDown() override { sourceCatalogue.clear(); }

  // Puts a result line with its entry, as a run would.
  void result(const std::string& line) {
    data->resultEntries.append(std::make_unique<ResultEntry>("host", "210", "db", line.c_str(), "TEXT", nullptr, 5, 1));
    data->rebuildResultLines();
  }
  // Gives the position after the last line when the text is not found, an index that matches no
  // result.
  std::size_t resultIndex(const std::string& line) const {
    const auto& items = data->resultLines.items();
    return static_cast<std::size_t>(std::find(items.begin(), items.end(), line) - items.begin());
  }

  std::unique_ptr<QuestionData> data;
  testing::FakeQuestionView view;
};

TEST_F(ListCommandTest, AddKeepsTheSourcesSortedAndDistinct) {
  EXPECT_EQ(data->availableSources.items(), (std::vector<std::string>{"Apples", "Mid", "Zoo"}));
  // Index 2 is Zoo and 0 is Apples. The third call adds Zoo again: the list stays as it is, but
  // the view is refreshed all the same, hence three events.
  addSource(*data, view, 2);
  addSource(*data, view, 0);
  addSource(*data, view, 2);
  addSource(*data, view, std::nullopt);  // an empty list: nothing
  addSource(*data, view, 3);             // past the end: nothing
  EXPECT_EQ(data->selectedSources.items(), (std::vector<std::string>{"Apples", "Zoo"}));
  EXPECT_EQ(view.events, std::vector<std::string>(3, "refresh: sources"));
}

TEST_F(ListCommandTest, DeleteRemovesTheFocusedSourceOrRefusesWhenThereIsNone) {
  deleteSource(*data, view, std::nullopt);
  EXPECT_EQ(view.events, std::vector<std::string>{"error: Only Selected sources can be deleted"});
  view.events.clear();
  data->selectedSources.insert("Apples");
  data->selectedSources.insert("Zoo");
  // A blank sorts before the letters, so this line gets index 0 and the names move to 1 and 2.
  data->selectedSources.insert(" ");
  deleteSource(*data, view, 0);  // the single-blank line is never deleted
  EXPECT_TRUE(view.events.empty());
  // The higher index goes first, so that the remaining name keeps its index 1.
  deleteSource(*data, view, 2);
  deleteSource(*data, view, 1);
  EXPECT_EQ(data->selectedSources.items(), std::vector<std::string>{" "});
  EXPECT_EQ(view.events, std::vector<std::string>(2, "refresh: sources"));
}

// Entries and lines are counted differently: marking a document twice adds two entries, while the
// sorted line list holds the text once. The line may go only when the last entry behind it has
// gone.
TEST_F(ListCommandTest, RelateTwiceMarksTwoEntriesBehindOneLineAndRemoveTakesOneAtATime) {
  result(" 900 cats");
  result(" 100 dogs");
  relateDocument(*data, view, resultIndex(" 900 cats"));
  relateDocument(*data, view, resultIndex(" 900 cats"));
  EXPECT_EQ(data->relevantEntries.count(), 2u);
  EXPECT_EQ(data->relevantLines.items(), std::vector<std::string>{" 900 cats"});
  // The marked entry is a copy: a new run may destroy the results.
  data->clearResults();
  EXPECT_EQ(data->relevantEntries.at(0).headline, " 900 cats");
  removeRelevant(*data, view, 0);
  EXPECT_EQ(data->relevantEntries.count(), 1u);
  EXPECT_EQ(data->relevantLines.items(), std::vector<std::string>{" 900 cats"});
  removeRelevant(*data, view, 0);
  EXPECT_TRUE(data->relevantEntries.empty());
  EXPECT_TRUE(data->relevantLines.empty());
  removeRelevant(*data, view, 0);  // nothing left: nothing happens
  // Two marks and two removals; the last removal, on an empty list, adds no event.
  EXPECT_EQ(view.events, std::vector<std::string>(4, "refresh: relevant"));
}

TEST_F(ListCommandTest, RelateRefusesAnEleventhDocument) {
  // One more than the limit, eleven in all. The texts have distinct scores from 100 to 110, so
  // each index names a different line.
  for (int i = 0; i <= static_cast<int>(kFeedbackLimit); ++i)
    result(std::to_string(100 + i) + " document");
  for (std::size_t i = 0; i < kFeedbackLimit; ++i)
    relateDocument(*data, view, i);
  EXPECT_EQ(data->relevantEntries.count(), kFeedbackLimit);
  view.events.clear();
  relateDocument(*data, view, kFeedbackLimit);
  EXPECT_EQ(view.events, std::vector<std::string>{"error: At most 10 documents can be marked relevant"});
  EXPECT_EQ(data->relevantEntries.count(), kFeedbackLimit);
  EXPECT_EQ(data->relevantLines.count(), kFeedbackLimit);
  // Once one is removed, another can be marked.
  removeRelevant(*data, view, 0);
  relateDocument(*data, view, kFeedbackLimit);
  EXPECT_EQ(data->relevantEntries.count(), kFeedbackLimit);
}

TEST_F(ListCommandTest, CommandsWithoutAFocusedLineOrEntryDoNothing) {
  data->resultLines.insert(" 500 a line without an entry");
  relateDocument(*data, view, 0);
  relateDocument(*data, view, std::nullopt);
  // A line without an entry behind it, the mirror of the result line above; neither may reach the
  // view.
  data->relevantLines.insert(" 400 orphan");
  removeRelevant(*data, view, 0);  // no relevant entries at all
  EXPECT_TRUE(view.events.empty());
  EXPECT_TRUE(data->relevantEntries.empty());
}

TEST_F(ListCommandTest, RefreshShowsTheCatalogueAsItIsNow) {
  addCatalogueEntry("Beta", "db-beta", "210", "host", "Beta.src");
  addCatalogueEntry("Mid again", "db-Mid", "210", "host", "Mid2.src");  // replaces Mid: same database
  // The question keeps its own list, so changes to the catalogue do not show until
  // refreshAvailable is called.
  EXPECT_EQ(data->availableSources.items(), (std::vector<std::string>{"Apples", "Mid", "Zoo"}));
  refreshAvailable(*data, view);
  EXPECT_EQ(data->availableSources.items(), (std::vector<std::string>{"Apples", "Beta", "Mid again", "Zoo"}));
  EXPECT_EQ(view.events, std::vector<std::string>{"refresh: available"});
}

TEST_F(ListCommandTest, ViewFindsTheFocusedSourcesFile) {
  EXPECT_EQ(sourceFileToView(*data, 2), "Zoo.src");  // the last catalogue entry
  EXPECT_EQ(sourceFileToView(*data, 0), "Apples.src");
  EXPECT_EQ(sourceFileToView(*data, std::nullopt), std::nullopt);
  data->availableSources.insert("Gone");
  // Gone sorts between Apples and Mid and so has index 1. It is in the list but not in the
  // catalogue, so there is no file to name.
  EXPECT_EQ(sourceFileToView(*data, 1), std::nullopt);
}

}  // namespace
}  // namespace ferret
