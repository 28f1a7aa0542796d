#include "server/database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/catalogue_document.h"
#include "server/database_search.h"
#include "tests/server/temp_corpus.h"

namespace ferret {
namespace {

using testing::TempCorpus;

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corpus_.write("animals/otter.txt", "Otters\nThe otter swims in the river.\n");
    corpus_.write("animals/badger.txt", "Badgers\nThe badger digs.\n");
    corpus_.write("weather/fog.txt", "\nFog over the river\n");
    corpus_.write("images/logo.gif", std::string("GIF89a\0\0river", 13));
    corpus_.write("pages/index.html", "<html><title>River pages</title><body>kingfisher</body></html>");
    corpus_.write(".hidden/secret.txt", "otter secret");
    corpus_.write(".dotfile", "otter");
  }

  Database load() {
    std::string error;
    auto database = loadDatabase("animals", corpus_.root(), [&](const std::string& line) { reports_.push_back(line); },
                                 error);
    EXPECT_TRUE(database) << error;
    return std::move(*database);
  }

  std::vector<std::string> ids(const Database& database, const std::vector<ScoredDocument>& ranked) {
    std::vector<std::string> result;
    for (const ScoredDocument& scored : ranked)
      result.push_back(database.documents.at(scored.document).id);
    return result;
  }

  TempCorpus corpus_;
  std::vector<std::string> reports_;
};

TEST_F(DatabaseTest, LoadsFilesInPathOrderWithoutHiddenOnes) {
  const Database database = load();
  std::vector<std::string> loaded;
  for (const Document& document : database.documents.all())
    loaded.push_back(document.id);
  EXPECT_EQ(loaded, (std::vector<std::string>{"animals/badger.txt", "animals/otter.txt", "images/logo.gif",
                                              "pages/index.html", "weather/fog.txt"}));
  const Document& otter = database.documents.at(*database.documents.find("animals/otter.txt"));
  EXPECT_EQ(otter.size, 37);
  EXPECT_STREQ(otter.kind.type, "TEXT");
  EXPECT_EQ(otter.headline, "Otters");
  EXPECT_EQ(database.documents.at(*database.documents.find("pages/index.html")).headline, "River pages");
  EXPECT_EQ(database.documents.at(*database.documents.find("images/logo.gif")).headline, "logo.gif");
}

TEST_F(DatabaseTest, IndexesTextAndPathWordsButNotBinaryContent) {
  const Database database = load();
  EXPECT_EQ(ids(database, searchDatabase(database, "river", {}, 10)).size(), 3u);  // otter, fog, html title
  EXPECT_EQ(ids(database, searchDatabase(database, "kingfisher", {}, 10)),
            (std::vector<std::string>{"pages/index.html"}));
  EXPECT_EQ(ids(database, searchDatabase(database, "logo", {}, 10)), (std::vector<std::string>{"images/logo.gif"}));
  // Markup is not indexed; "html" comes from the path.
  EXPECT_EQ(ids(database, searchDatabase(database, "html body title", {}, 10)),
            (std::vector<std::string>{"pages/index.html"}));
  EXPECT_TRUE(searchDatabase(database, "secret", {}, 10).empty());
}

TEST_F(DatabaseTest, RelevantIdsThatTheDatabaseDoesNotHoldAreIgnored) {
  const Database database = load();
  const auto plain = ids(database, searchDatabase(database, "otter", {}, 10));
  EXPECT_EQ(ids(database, searchDatabase(database, "otter", {"no/such.txt", std::string(kCatalogueId)}, 10)), plain);
}

TEST_F(DatabaseTest, CatalogueListsEveryDocument) {
  const Database database = load();
  EXPECT_EQ(database.catalogue.rfind("Catalog for database animals: 5 documents\n\n", 0), 0u);
  EXPECT_NE(database.catalogue.find("animals/otter.txt\n    Otters (TEXT, 37 bytes)\n"), std::string::npos);
  EXPECT_NE(database.catalogue.find("images/logo.gif\n    logo.gif (GIF, 13 bytes)\n"), std::string::npos);
  EXPECT_EQ(documentSize(database, kCatalogueId), static_cast<std::int32_t>(database.catalogue.size()));
  EXPECT_EQ(catalogueHeadline("animals"), "Search produced no result. Here's the Catalog for database animals");
}

TEST_F(DatabaseTest, ReadsExactRangesAndClampsAtTheEnd) {
  const Database database = load();
  const std::string id = "animals/otter.txt";
  EXPECT_EQ(readDocumentRange(database, id, 0, 6), "Otters");
  EXPECT_EQ(readDocumentRange(database, id, 11, 5), "otter");
  EXPECT_EQ(readDocumentRange(database, id, 30, 100), "river.\n");
  EXPECT_EQ(readDocumentRange(database, id, 37, 10), "");
  EXPECT_EQ(readDocumentRange(database, id, 1000, 10), "");
  EXPECT_EQ(readDocumentRange(database, id, -1, 10), std::nullopt);
  EXPECT_EQ(readDocumentRange(database, "no/such.txt", 0, 10), std::nullopt);
  EXPECT_EQ(readDocumentRange(database, kCatalogueId, 0, 7), "Catalog");
  EXPECT_EQ(documentSize(database, id), 37);
  EXPECT_EQ(documentSize(database, "../etc/passwd"), std::nullopt);
}

TEST(DatabaseLoadTest, MissingDirectoryIsAnError) {
  std::string error;
  EXPECT_FALSE(loadDatabase("x", "/nonexistent/ferret/dir", {}, error));
  EXPECT_NE(error.find("/nonexistent/ferret/dir"), std::string::npos);
}

TEST(DatabaseLoadTest, IndexesWordsPastTheLeadingBytes) {
  TempCorpus corpus;
  // "kingfisher" straddles the end of the leading bytes; "heron" lies past it.
  std::string text(kLeadingBytes - 4, 'x');
  text += " kingfisher " + std::string(1000, 'y') + " heron\n";
  corpus.write("long.txt", text);
  std::string error;
  const auto database = loadDatabase("long", corpus.root(), {}, error);
  ASSERT_TRUE(database) << error;
  for (const char* word : {"kingfisher", "heron"})
    EXPECT_EQ(searchDatabase(*database, word, {}, 10).size(), 1u) << word;
  EXPECT_TRUE(searchDatabase(*database, "kingf", {}, 10).empty());
}

TEST(DatabaseLoadTest, ReportsProgressForLargeTrees) {
  TempCorpus corpus;
  for (std::size_t i = 0; i < kProgressInterval + 1; ++i)
    corpus.write("f" + std::to_string(i) + ".txt", "word");
  std::vector<std::string> reports;
  std::string error;
  const auto database = loadDatabase("big", corpus.root(), [&](const std::string& line) { reports.push_back(line); },
                                     error);
  ASSERT_TRUE(database);
  EXPECT_EQ(database->documents.size(), kProgressInterval + 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "big: 1000 of 1001 files indexed");
}

}  // namespace
}  // namespace ferret
