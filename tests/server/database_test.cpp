// A directory served as a Xapian database: what the walk takes, what the
// index finds (stems, path words, scores, ties, feedback), the catalogue,
// and incremental updates on restart and on refresh.

#include "server/answer/database.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "server/index/catalogue_document.h"
#include "server/answer/database_search.h"
#include "server/index/index_location.h"
#include "server/index/type_by_extension.h"
#include "tests/server/indexed_corpus.h"

namespace ferret {
namespace {

using testing::IndexedCorpus;
using testing::TempCorpus;

/// One file of the fixture, with what the catalogue lists for it.
struct FixtureFile {
  // Path below the served root, with '/' between its parts. The same string is the document's id
  // in searches and in find(), and the record's path is the root joined with it.
  std::string id;
  // Written to disk as it stands, and its length is the size the catalogue must print. It may hold
  // NUL bytes: logo.gif is 6 + 2 + 5 = 13 bytes, hence the explicit length in its entry.
  std::string contents;
  // The first line with text in it for a text file (fog.txt opens with an empty one), the title
  // for HTML, and the bare file name for the GIF, which has no text to take it from.
  std::string headline;
  std::string type;
};

// In id order.
const std::vector<FixtureFile> kFixture = {
    {"animals/badger.txt", "Badgers\nThe badger digs.\n", "Badgers", "TEXT"},
    {"animals/otter.txt", "Otters\nThe otter swims in the river.\n", "Otters", "TEXT"},
    {"images/logo.gif", std::string("GIF89a\0\0river", 13), "logo.gif", "GIF"},
    {"pages/index.html", "<html><title>River pages</title><body>kingfisher</body></html>", "River pages", "HTML"},
    {"weather/fog.txt", "\nFog over the river\n", "Fog over the river", "TEXT"},
};

// Gives each test a fresh tree holding kFixture plus two hidden files, not yet indexed. A test
// calls corpus_.update() itself, so it can alter the tree first, and calls it again to play a
// restart.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const FixtureFile& file : kFixture)
      files().write(file.id, file.contents);
    // Both hidden files contain "otter", so a walk that took them would show up in the searches
    // for that word as well as in the catalogue's count of 5.
    files().write(".hidden/secret.txt", "otter secret");
    files().write(".dotfile", "otter");
  }

  TempCorpus& files() { return corpus_.files(); }

  // Looks an id up and records a failure if it is missing, yet still returns an empty record, so
  // the caller's remaining checks run instead of dereferencing nothing.
  DocumentRecord record(const std::string& id) {
    std::string error;
    const auto found = corpus_.database().find(id, error);
    EXPECT_TRUE(found) << id << " " << error;
    return found.value_or(DocumentRecord{});
  }

  // Default constructed, it serves its tree under the name "animals", which the catalogue's
  // heading repeats.
  IndexedCorpus corpus_;
};

TEST_F(DatabaseTest, TakesTheFilesWithoutHiddenOnesAndKnowsTheirKinds) {
  ASSERT_TRUE(corpus_.update());
  // Built in kFixture's order and compared as one string, so a wrong order, an extra entry or a
  // different count all fail. kFixture must therefore stay sorted by id.
  std::string expected = "Catalog for database animals: 5 documents\n\n";
  for (const FixtureFile& file : kFixture) {
    // For the first file this gives "animals/badger.txt", then on an indented line "Badgers (TEXT,
    // 25 bytes)": 8 bytes for the heading line and 17 for the sentence.
    expected += file.id + "\n    " + file.headline + " (" + file.type + ", " + std::to_string(file.contents.size()) +
                " bytes)\n";
    const DocumentRecord found = record(file.id);
    EXPECT_EQ(found.size(), static_cast<std::int32_t>(file.contents.size())) << file.id;
    EXPECT_EQ(found.type, file.type) << file.id;
    EXPECT_EQ(found.headline, file.headline) << file.id;
    EXPECT_EQ(found.path, (files().root() / file.id).string());
  }
  EXPECT_EQ(corpus_.database().catalogue(), expected);
  std::string error;
  // A hidden file, a path climbing out of the root, an absolute path and a directory: none is a
  // document id, even where something of that name exists on disk.
  for (const char* unknown : {".hidden/secret.txt", "../animals/otter.txt", "/catalogue", "animals"})
    EXPECT_FALSE(corpus_.database().find(unknown, error)) << unknown;
  // An id that is not there is an ordinary answer, not a failure: find() returns nothing and
  // leaves the error text empty.
  EXPECT_TRUE(error.empty()) << error;
}

TEST_F(DatabaseTest, FindsStemsOfTextAndPathWordsButNotBinaryContent) {
  ASSERT_TRUE(corpus_.update());
  struct Case {
    const char* question;
    std::vector<std::string> ids;
  };
  // The last two find nothing for different reasons: "secret" occurs only in a hidden file, and
  // "kingf" is the start of an indexed word, which is no match because whole stems are compared.
  for (const Case& c : std::vector<Case>{
           {"kingfisher", {"pages/index.html"}},
           {"kingfishers", {"pages/index.html"}},          // stems meet
           {"logo", {"images/logo.gif"}},                  // path words
           {"html body title", {"pages/index.html"}},      // markup is not indexed; "html" is the path's
           {"OTTERS Swimming", {"animals/otter.txt"}},     // case folded, then stemmed
           {"secret", {}},
           {"kingf", {}},
       })
    EXPECT_EQ(corpus_.ids(c.question), c.ids) << c.question;
  // Checked by count and by the one id that must be absent, since ranking among the three is left
  // to RankingTest.
  const auto river = corpus_.ids("river");
  EXPECT_EQ(river.size(), 3u);  // otter, fog, the html title; not the GIF's bytes
  EXPECT_EQ(std::count(river.begin(), river.end(), "images/logo.gif"), 0);
}

// Compares the whole ranked list, so an unusable id among the relevant ones may neither fail the
// search nor shift the order.
TEST_F(DatabaseTest, RelevantIdsThatTheDatabaseDoesNotHoldAreIgnored) {
  ASSERT_TRUE(corpus_.update());
  const auto plain = corpus_.ids("otter");
  EXPECT_EQ(corpus_.ids("otter", {"no/such.txt", std::string(kCatalogueId), ""}), plain);
}

TEST_F(DatabaseTest, UnchangedRestartReadsNothingAndChangesTouchOnlyTheirFiles) {
  ASSERT_TRUE(corpus_.update());
  ASSERT_FALSE(corpus_.reports().empty());
  // Matches a part of the report, leaving the text around the counts free to change.
  EXPECT_NE(corpus_.reports().back().find("5 documents (5 added, 0 changed, 0 removed)"), std::string::npos)
      << corpus_.reports().back();

  ASSERT_TRUE(corpus_.update());  // a restart with nothing changed
  EXPECT_NE(corpus_.reports().back().find("5 documents (0 added, 0 changed, 0 removed)"), std::string::npos)
      << corpus_.reports().back();
  // An update that adds nothing must still leave a searchable index behind.
  EXPECT_EQ(corpus_.ids("kingfisher"), std::vector<std::string>{"pages/index.html"});

  files().write("animals/heron.txt", "Herons\nA heron waits by the river.\n");  // added
  // 33 bytes against the former 37, so the size gives the change away even if both writes get the
  // same time stamp.
  const std::string changed = "Otters\nThe otter dives for eels.\n";
  files().write("animals/otter.txt", changed);                                  // changed
  std::filesystem::remove(files().root() / "weather/fog.txt");                   // removed
  ASSERT_TRUE(corpus_.update());
  // 5 + 1 added - 1 removed leaves 5 again, which is why the separate counts are checked and not
  // just the total.
  EXPECT_NE(corpus_.reports().back().find("5 documents (1 added, 1 changed, 1 removed)"), std::string::npos)
      << corpus_.reports().back();
  EXPECT_EQ(corpus_.ids("heron"), std::vector<std::string>{"animals/heron.txt"});
  EXPECT_EQ(corpus_.ids("eels"), std::vector<std::string>{"animals/otter.txt"});
  // Indexing a changed file replaces its old terms rather than adding to them, so a word that left
  // the text stops matching.
  EXPECT_TRUE(corpus_.ids("swims").empty());
  EXPECT_TRUE(corpus_.ids("fog").empty());
  const std::string& catalogue = corpus_.database().catalogue();
  EXPECT_NE(catalogue.find("animals/heron.txt\n    Herons (TEXT,"), std::string::npos) << catalogue;
  EXPECT_EQ(catalogue.find("weather/fog.txt"), std::string::npos) << catalogue;
  EXPECT_EQ(record("animals/otter.txt").size(), static_cast<std::int32_t>(changed.size()));
}

TEST_F(DatabaseTest, AFileOfTheSameSizeWithAnotherTimeIsIndexedAgain) {
  ASSERT_TRUE(corpus_.update());
  const std::filesystem::path otter = files().root() / "animals/otter.txt";
  files().write("animals/otter.txt", "Otters\nThe otter naps in the river.\n");  // same 37 bytes
  // Moves the time 5 seconds beyond what the rewrite left, so it cannot equal the first write's
  // time even on a file system with coarse time stamps.
  std::filesystem::last_write_time(otter, std::filesystem::last_write_time(otter) + std::chrono::seconds(5));
  ASSERT_TRUE(corpus_.update());
  EXPECT_NE(corpus_.reports().back().find("(0 added, 1 changed, 0 removed)"), std::string::npos)
      << corpus_.reports().back();
  EXPECT_EQ(corpus_.ids("naps"), std::vector<std::string>{"animals/otter.txt"});
}

TEST_F(DatabaseTest, ARefreshReachesASearcherThatIsAlreadyOpen) {
  ASSERT_TRUE(corpus_.update());
  // Fetched before the refresh so that it is open on the old state of the index. Fetching it later
  // would not show that an open searcher lags behind.
  Searcher& searcher = corpus_.searcher();
  files().write("animals/heron.txt", "Herons\nA heron waits.\n");
  // Refreshes the served databases directly instead of through corpus_.update(), after which
  // searches see new files without a synchronise().
  corpus_.served().refresh({});
  EXPECT_TRUE(corpus_.ids("heron").empty()) << "nothing changes under a searcher between requests";
  searcher.synchronise();
  EXPECT_EQ(corpus_.ids("heron"), std::vector<std::string>{"animals/heron.txt"});
  EXPECT_NE(corpus_.database().catalogue().find("6 documents"), std::string::npos);
}

TEST_F(DatabaseTest, IdsLongerThanAnIndexTermAreFoundToo) {
  // Two long ids that share their first 200 bytes, so only the hash tells them apart.
  const std::string stem = std::string(120, 'a') + "/" + std::string(120, 'b') + "/";
  // The ids are 257 and 258 bytes long, beyond Xapian's limit of 245 for a term, and agree in
  // their first 242. Two directories of 120 bytes keep each part below the usual 255-byte limit
  // for a file name.
  const std::string first = stem + "first-heron.txt", second = stem + "second-heron.txt";
  files().write(first, "First\nheron one\n");
  files().write(second, "Second\nheron two\n");
  ASSERT_TRUE(corpus_.update());
  EXPECT_EQ(record(first).headline, "First");
  EXPECT_EQ(record(second).headline, "Second");
  EXPECT_EQ(corpus_.ids("heron"), (std::vector<std::string>{first, second}));
  const auto fed = corpus_.ids("one", {second});  // "one" is not in the second, its feedback terms are
  EXPECT_NE(std::find(fed.begin(), fed.end(), second), fed.end()) << "a long id marked relevant is found";
  // Long ids must also be recognised on a restart. If they were not matched to their index
  // entries, they would be counted as added or removed again.
  ASSERT_TRUE(corpus_.update());
  EXPECT_NE(corpus_.reports().back().find("(0 added, 0 changed, 0 removed)"), std::string::npos);
}

TEST_F(DatabaseTest, FifosAndOtherNonRegularFilesAreLeftAlone) {
  // The .txt ending makes the name look like an ordinary text file, so it is the file's kind that
  // has to keep it out.
  ASSERT_EQ(::mkfifo((files().root() / "animals/pipe.txt").c_str(), 0600), 0);
  ASSERT_TRUE(corpus_.update());  // would block in open() if it read the FIFO
  std::string error;
  EXPECT_FALSE(corpus_.database().find("animals/pipe.txt", error));
  EXPECT_TRUE(corpus_.ids("pipe").empty());
}

TEST(DatabaseLoadTest, MissingDirectoryIsAnError) {
  // Only supplies a place for the index; the directory to serve is the one that does not exist.
  TempCorpus index;
  ServedDatabases served({{"x", "/nonexistent/ferret/dir", ""}}, index.root());
  std::string error;
  EXPECT_FALSE(served.update({}, {}, error));
  EXPECT_NE(error.find("/nonexistent/ferret/dir"), std::string::npos);
}

TEST(DatabaseLoadTest, ServersOfTwoDirectoriesUnderOneNameShareNoIndex) {
  // Two checkouts serving "same" from one cache, at the same time.
  TempCorpus first, second, index;
  first.write("otter.txt", "otter");
  second.write("badger.txt", "badger");
  // Both lists keep all three servers and searchers alive until the checks below. The searchers
  // are declared second and so destroyed first, while the servers that opened them still exist.
  std::vector<std::unique_ptr<ServedDatabases>> served;
  std::vector<std::unique_ptr<Searcher>> searchers;
  // The first directory is served twice, so one index is also opened by two servers at once.
  for (const TempCorpus* corpus : {&first, &second, &first}) {
    served.push_back(std::make_unique<ServedDatabases>(std::vector<DatabaseOption>{{"same", corpus->root(), ""}},
                                                       index.root()));
    std::string error;
    ASSERT_TRUE(served.back()->update({}, {}, error)) << error;
    searchers.push_back(served.back()->openSearcher(error));
    ASSERT_TRUE(searchers.back()) << error;
  }
  EXPECT_NE(served[0]->indexPath(0), served[1]->indexPath(0));
  for (std::size_t i = 0; i < searchers.size(); ++i) {
    // Server 1 has the second directory; servers 0 and 2 share the first. With a common index, a
    // later update would have replaced the documents of an earlier one.
    const char* word = i == 1 ? "badger" : "otter";
    std::string error;
    const auto ranked = searchers[i]->first()->search(word, {}, 10, error);
    ASSERT_TRUE(ranked) << i << " " << error;
    ASSERT_EQ(ranked->size(), 1u) << i;
    EXPECT_EQ((*ranked)[0].record.id, std::string(word) + ".txt");
  }
}

TEST(DatabaseLoadTest, ADamagedIndexIsBuiltAfresh) {
  IndexedCorpus corpus("damaged");
  corpus.files().write("otter.txt", "otter");
  ASSERT_TRUE(corpus.update());
  // The damage has to hit the index that the next update() will open, so its path is taken from
  // the server rather than put together here.
  const std::filesystem::path path = corpus.served().indexPath(0);
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.path().extension() == ".glass")
      std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << std::string(8192, '\xfe');
  ASSERT_TRUE(corpus.update());
  EXPECT_EQ(corpus.ids("otter"), std::vector<std::string>{"otter.txt"});
  // The damage is reported ahead of the rebuild's closing summary, hence front() and not back().
  EXPECT_NE(corpus.reports().front().find("is damaged, building it afresh"), std::string::npos)
      << corpus.reports().front();
}

TEST(DatabaseLoadTest, IndexesWordsPastTheLeadingBytes) {
  IndexedCorpus corpus("long");
  // "kingfisher" straddles the end of the leading bytes; "heron" lies past it.
  std::string text(kLeadingBytes - 4, 'x');
  // The x's end 4 bytes before the limit, so the space and "kin" fall inside the leading bytes and
  // "gfisher" outside. "heron" starts 1009 bytes past the limit.
  text += " kingfisher " + std::string(1000, 'y') + " heron\n";
  corpus.files().write("long.txt", text);
  ASSERT_TRUE(corpus.update());
  for (const char* word : {"kingfisher", "heron"})
    EXPECT_EQ(corpus.ids(word).size(), 1u) << word;
}

TEST(DatabaseLoadTest, ReportsProgressForLargeTrees) {
  IndexedCorpus corpus("big");
  // One file more than the interval gives exactly one progress report before the end.
  for (std::size_t i = 0; i < kProgressInterval + 1; ++i)
    corpus.files().write("f" + std::to_string(i) + ".txt", "word");
  ASSERT_TRUE(corpus.update());
  // One progress report and the closing summary. Asserted, because the next lines index into the
  // list.
  ASSERT_EQ(corpus.reports().size(), 2u);
  EXPECT_EQ(corpus.reports()[0], "big: 1000 of 1001 files indexed");
  EXPECT_NE(corpus.reports()[1].find("1001 documents (1001 added"), std::string::npos);
}

TEST(IndexLocationTest, EveryNameGetsAPlainFileNameOfItsOwn) {
  const std::filesystem::path root = "/cache";
  // Returns the file name without its suffix, cutting at the last '-' so that a '-' within the
  // database name survives. It also checks each time that the file lies directly under the root.
  const auto name = [&](std::string_view database, const char* directory = "/srv/a") {
    const std::string file = indexPathFor(root, database, directory).filename().string();
    EXPECT_EQ(indexPathFor(root, database, directory).parent_path(), root);
    return file.substr(0, file.rfind('-'));
  };
  EXPECT_EQ(name("animals"), "animals");
  // Dots and slashes are escaped by their byte values, 2E and 2F, so a name cannot lead out of the
  // cache directory.
  EXPECT_EQ(name("../up"), "%2E%2E%2Fup");
  // Escaping works byte by byte: the one accented letter is two bytes in UTF-8 and becomes two
  // escapes.
  EXPECT_EQ(name("caf\xc3\xa9"), "caf%C3%A9");
  // Replacing odd characters by a filler such as '_' would make these two names collide; escaping
  // keeps them apart.
  EXPECT_NE(indexPathFor(root, "a/b", "/srv/a"), indexPathFor(root, "a_b", "/srv/a"));
  EXPECT_NE(indexPathFor(root, "animals", "/srv/a"), indexPathFor(root, "animals", "/srv/b"));
  // The path must depend on nothing but its arguments, or a restarted server would not find its
  // index again.
  EXPECT_EQ(indexPathFor(root, "animals", "/srv/a"), indexPathFor(root, "animals", "/srv/a"));
}

// Ranking on a small corpus of its own.
class RankingTest : public ::testing::Test {
 protected:
  // Names the files after their position, so texts[2] becomes d2.txt, and indexes them. Text added
  // at the end therefore leaves the earlier ids as they were.
  void load(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      corpus_.files().write("d" + std::to_string(i) + ".txt", texts[i]);
    ASSERT_TRUE(corpus_.update());
  }
  // The default maximum exceeds the size of the corpora used here, so without one the full ranking
  // comes back.
  std::vector<std::string> order(const std::string& question, std::size_t maximum = 100) {
    return corpus_.ids(question, {}, maximum);
  }
  IndexedCorpus corpus_;
};

// The tests count on these words: "otter" is once in d0 and five times in d1, "fish" in d0 and d3,
// and "the" in all five.
const std::vector<std::string> kAnimals = {
    "the otter swims in the river and eats fish",              // d0
    "otter otter otter: the otter family of the river otter",  // d1
    "the badger digs a sett in the wood",                      // d2
    "river fish: trout and salmon swim up the river",          // d3
    "the weather over the river was grey",                     // d4
};

TEST_F(RankingTest, MoreOccurrencesAndMoreQuestionWordsRankHigher) {
  load(kAnimals);
  EXPECT_EQ(order("otter"), (std::vector<std::string>{"d1.txt", "d0.txt"}));
  // d0 has both words once, d1 has "otter" five times and d3 has "fish" once: matching both words
  // must outweigh repeating one.
  const auto both = order("otter fish");
  ASSERT_GE(both.size(), 3u);
  EXPECT_EQ(both[0], "d0.txt");
}

TEST_F(RankingTest, ScoresStayWithinOneToAThousandAndFollowTheOrder) {
  std::vector<std::string> texts = kAnimals;
  std::string flood;
  for (int i = 0; i < 5000; ++i)
    flood += "badger ";
  // Sixth in the list, so it becomes d5.txt.
  texts.push_back(flood);
  load(texts);
  for (const char* question : {"otter", "river", "badger", "the", "otter badger river fish weather"}) {
    const auto ranked = corpus_.search(question);
    ASSERT_FALSE(ranked.empty()) << question;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      // The lower bound matters for weak matches: a document that is listed at all must not be
      // rounded down to a score of 0.
      EXPECT_GE(ranked[i].score, 1) << question;
      EXPECT_LE(ranked[i].score, kMaximumScore) << question;
      if (i > 0) {
        EXPECT_GE(ranked[i - 1].score, ranked[i].score) << question;
      }
    }
  }
  // A document made of nothing but the question word comes close to the top of the scale.
  const auto badger = corpus_.search("badger");
  ASSERT_FALSE(badger.empty());
  EXPECT_EQ(badger[0].record.id, "d5.txt");
  EXPECT_GT(badger[0].score, 900);
  // The second entry exists because d2 mentions "badger" once.
  EXPECT_LT(badger[1].score, badger[0].score);
}

TEST_F(RankingTest, HonoursTheMaximumAndMatchesNothingForUnknownWords) {
  load(kAnimals);
  const auto all = order("the", 100);
  // Common words are indexed like others; a stop list containing "the" would leave nothing here.
  ASSERT_EQ(all.size(), 5u);
  // A smaller maximum must cut the same ranking short, not produce another one.
  EXPECT_EQ(order("the", 2), std::vector<std::string>(all.begin(), all.begin() + 2));
  EXPECT_TRUE(order("the", 0).empty());
  EXPECT_TRUE(order("zebra").empty());
  // A question without a single word, whether empty or just punctuation, matches nothing rather
  // than everything.
  EXPECT_TRUE(order("").empty());
  EXPECT_TRUE(order(" ,.;").empty());
}

TEST_F(RankingTest, TiesAreListedInIdOrder) {
  // The same length each (the path's words count too). First as built
  // afresh, in id order; then the first in id order is indexed last, so
  // index order cannot stand in for id order; then it goes again.
  corpus_.files().write("b-x.txt", "cat");
  corpus_.files().write("b/x.txt", "cat");
  corpus_.files().write("c/x.txt", "dog");
  corpus_.files().write("d/x.txt", "cat");
  // Comparing the ids as plain strings would put "b-x.txt" before "b/x.txt", since '-' is 2D and
  // '/' is 2F. c/x.txt is missing because it does not contain "cat".
  const std::vector<std::string> all = {"a/x.txt", "b/x.txt", "b-x.txt", "d/x.txt"};
  struct Stage {
    const char* what;
    bool withFirst;
  };
  for (const Stage stage : {Stage{"built afresh", false}, Stage{"first id added last", true},
                            Stage{"first id removed", false}}) {
    // In the first stage a/x.txt does not exist yet; remove() then just returns false, so the
    // stages can share this branch.
    if (stage.withFirst)
      corpus_.files().write("a/x.txt", "cat");
    else
      std::filesystem::remove(corpus_.files().root() / "a/x.txt");
    ASSERT_TRUE(corpus_.update());
    // Drops a/x.txt from the front where the stage lacks it, leaving 3 ids, or 4 with it. The
    // maximum then runs from 1 to one below that count.
    const std::vector<std::string> expected(all.begin() + (stage.withFirst ? 0 : 1), all.end());
    // Part by part: "b" sorts before "b-x.txt".
    EXPECT_EQ(order("cat"), expected) << stage.what;
    // Also where the maximum cuts through the tie.
    for (std::size_t maximum = 1; maximum < expected.size(); ++maximum)
      EXPECT_EQ(order("cat", maximum), std::vector<std::string>(expected.begin(), expected.begin() + maximum))
          << stage.what << ", at most " << maximum;
  }
}

TEST_F(RankingTest, ARelevantDocumentRaisesARelatedOne) {
  load({
      "cats purr and their whiskers twitch",              // d0: the one marked relevant
      "cats chase dogs; dogs chase cars",                 // d1
      "a kitten will purr, purr, purr; whiskers twitch",  // d2: related, no "cats"
      "dogs bark at the postman",                         // d3
      "the postman brings letters",                       // d4
  });
  // The baseline without feedback: d2 lacks the question word and is not found at all.
  EXPECT_EQ(order("cats"), (std::vector<std::string>{"d0.txt", "d1.txt"}));
  const auto fed = corpus_.ids("cats", {"d0.txt"});
  // Place in the ranking from 0, or -1 for an id that was not found.
  const auto position = [&](const std::string& id) {
    const auto it = std::find(fed.begin(), fed.end(), id);
    return it == fed.end() ? -1 : static_cast<int>(it - fed.begin());
  };
  // Has to stop the test: a missing d2 would give -1, which is less than any real position, and
  // the comparison below would pass.
  ASSERT_NE(position("d2.txt"), -1) << "the related document is found through the feedback terms";
  EXPECT_LT(position("d2.txt"), position("d1.txt")) << "and ranks above one that shares only the question word";
  // d4 shares just the "txt" of its path with the relevant document, so it would turn up here if
  // feedback picked that word as a term.
  EXPECT_EQ(position("d4.txt"), -1);
  // Feedback alone, without a typed word, finds the related document too.
  const auto alone = corpus_.ids("", {"d0.txt"});
  EXPECT_NE(std::find(alone.begin(), alone.end(), "d2.txt"), alone.end());
}

}  // namespace
}  // namespace ferret
