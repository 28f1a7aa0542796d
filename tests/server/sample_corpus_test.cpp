// The sample corpus shipped for the demo: it loads, and it still shows what
// it is there to show (a document that takes several retrieval chunks,
// non-text types, a catalogue answer).

#include <gtest/gtest.h>

#include <string>

#include "server/index/catalogue_document.h"
#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

/// The three sample databases, indexed once for the whole suite.
class SampleCorpusTest : public ::testing::Test {
 protected:
  // The steps depend on each other: the temporary directory supplies the path the databases are
  // given, and a searcher is opened only once update() has succeeded. A failing ASSERT returns
  // from here at once and leaves searcher_ null.
  static void SetUpTestSuite() {
    index_ = new testing::TempCorpus;
    std::vector<DatabaseOption> options;
    for (const char* name : {"animals", "weather", "computing"})
      options.push_back({name, std::string(FERRET_SOURCE_DIR) + "/data/corpus/" + name, ""});
    served_ = new ServedDatabases(options, index_->root());
    std::string error;
    ASSERT_TRUE(served_->update({}, {}, error)) << error;
    // release() gives up the smart pointer's ownership, so TearDownTestSuite has to delete the
    // searcher.
    searcher_ = served_->openSearcher(error).release();
    ASSERT_TRUE(searcher_) << error;
  }
  // Deletes in the reverse order of creation, so nothing outlives what it was built from.
  static void TearDownTestSuite() {
    delete searcher_;
    delete served_;
    delete index_;
  }

  // The name must be one of the three given in SetUpTestSuite, because the result of find() is
  // dereferenced unchecked.
  static SearchableDatabase& database(const char* name) { return *searcher_->find(name); }

  static testing::TempCorpus* index_;
  static ServedDatabases* served_;
  static Searcher* searcher_;
};

testing::TempCorpus* SampleCorpusTest::index_ = nullptr;
ServedDatabases* SampleCorpusTest::served_ = nullptr;
Searcher* SampleCorpusTest::searcher_ = nullptr;

TEST_F(SampleCorpusTest, EachDatabaseHoldsTextAndAnotherType) {
  for (std::size_t i = 0; i < served_->size(); ++i) {
    const std::string& catalogue = *served_->catalogue(i);
    const auto count = [&](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t at = catalogue.find(text); at != std::string::npos; at = catalogue.find(text, at + 1))
        ++n;
      return n;
    };
    const std::size_t text = count(" (TEXT, ");
    EXPECT_GE(text, 5u) << catalogue;
    // Text entries close with " bytes)" too, so the larger count proves an entry of another type:
    // with 5 text entries, at least 6 must end this way.
    EXPECT_GE(count(" bytes)\n"), text + 1) << catalogue;
  }
}

TEST_F(SampleCorpusTest, TheLongHistoryNeedsThreeChunks) {
  std::string error;
  const auto history = database("computing").find("history-of-computing.txt", error);
  ASSERT_TRUE(history) << error;
  // Two chunks of 27000 cover 54000, so a larger document spills into a third.
  EXPECT_GT(history->size(), 2 * 27000);
}

TEST_F(SampleCorpusTest, AShortNoteOutranksTheLongHistory) {
  std::string error;
  const auto ranked = database("computing").search("turing", {}, 10, error);
  ASSERT_TRUE(ranked) << error;
  // With a single result, first place would not show that the note outranks anything.
  ASSERT_GE(ranked->size(), 2u);
  EXPECT_EQ((*ranked)[0].record.id, "alan-turing.txt");
}

}  // namespace
}  // namespace ferret
