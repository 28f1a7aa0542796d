// The sample corpus shipped for the demo: it loads, and it still shows what
// it is there to show (a document that takes several retrieval chunks,
// non-text types, a catalogue answer).

#include <gtest/gtest.h>

#include <string>

#include "server/database.h"
#include "server/database_search.h"

namespace ferret {
namespace {

Database loadSample(const std::string& name) {
  std::string error;
  auto database = loadDatabase(name, std::string(FERRET_SOURCE_DIR) + "/data/corpus/" + name, {}, error);
  EXPECT_TRUE(database) << error;
  return database ? std::move(*database) : Database{};
}

TEST(SampleCorpusTest, EachDatabaseHoldsTextAndAnotherType) {
  for (const char* name : {"animals", "weather", "computing"}) {
    const Database database = loadSample(name);
    std::size_t text = 0, other = 0;
    for (const Document& document : database.documents.all())
      (std::string(document.kind.type) == "TEXT" ? text : other)++;
    EXPECT_GE(text, 5u) << name;
    EXPECT_GE(other, 1u) << name;
  }
}

TEST(SampleCorpusTest, TheLongHistoryNeedsThreeChunks) {
  const Database database = loadSample("computing");
  const auto number = database.documents.find("history-of-computing.txt");
  ASSERT_TRUE(number);
  EXPECT_GT(database.documents.at(*number).size, 2 * 27000);
}

TEST(SampleCorpusTest, AShortNoteOutranksTheLongHistory) {
  const Database database = loadSample("computing");
  const auto ranked = searchDatabase(database, "turing", {}, 10);
  ASSERT_GE(ranked.size(), 2u);
  EXPECT_EQ(database.documents.at(ranked[0].document).id, "alan-turing.txt");
}

}  // namespace
}  // namespace ferret
