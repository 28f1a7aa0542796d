/*
 * Exercises the global source catalogue by adding entries, looking them up and scanning
 * directories. The scan tests write real source files into a temporary directory, point the global
 * sourcePattern at them, call scanSourceDirectory and compare the entries that result, in order.
 * Catalogue and pattern outlive a single test, so the catalogue is cleared at the start of each
 * test and the pattern is set before a scan. The argument of scanSourceDirectory decides whether
 * the scan replaces the catalogue (true) or adds to it (false).
 */
#include "sources/source_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/settings.h"
#include "sources/source_file.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::TempDirectory;

std::vector<std::string> catalogueNames() {
  std::vector<std::string> names;
  for (const SourceDescription& source : sourceCatalogue.entries())
    names.push_back(source.name);
  return names;
}

void setPattern(const std::string& pattern) {
  // A failed ASSERT returns from this helper only: the old pattern then stays set and the calling
  // test runs on. The strict comparison keeps one place for the NUL.
  ASSERT_LT(pattern.size(), kPathSettingCapacity);
  pattern.copy(sourcePattern, pattern.size());
  // std::string::copy writes no terminator; without this line the tail of a longer earlier pattern
  // would follow the new one.
  sourcePattern[pattern.size()] = '\0';
}

// Port and server are fixed because the scan tests turn on name and database alone; the database
// decides whether a source replaces another.
void writeSource(const std::string& path, const char* name, const char* database) {
  ASSERT_EQ(writeSourceFile(path.c_str(), name, database, "210", "host.example"), 0);
}

// Gamma has the database of Alpha, so three additions leave two entries: Gamma takes over index 0
// with all its fields and Beta stays at index 1.
TEST(SourceCatalogueTest, AppendsAndReplacesBySameDatabaseInPlace) {
  sourceCatalogue.clear();
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
  addCatalogueEntry("Alpha", "a-db", "210", "a.example", "/c/a.src");
  addCatalogueEntry("Beta", "b-db", "210", "b.example", "/c/b.src");
  addCatalogueEntry("Gamma", "a-db", "8000", "g.example", "/l/g.src");
  ASSERT_EQ(sourceCatalogue.lastIndex(), 1);
  const SourceDescription& replaced = sourceCatalogue.entry(0);
  EXPECT_EQ(replaced.name, "Gamma");
  EXPECT_EQ(replaced.port, "8000");
  EXPECT_EQ(replaced.server, "g.example");
  EXPECT_EQ(replaced.path, "/l/g.src");
  EXPECT_EQ(findSourceByName("Gamma"), 0);
  EXPECT_EQ(findSourceByName("Beta"), 1);
  EXPECT_EQ(findSourceByName("Alpha"), -1);
  EXPECT_EQ(findSourceByName("beta"), -1);  // case-sensitive
  EXPECT_EQ(findSourceByName(nullptr), -1);
}

TEST(SourceCatalogueTest, FieldsAreCutButThePathIsKept) {
  sourceCatalogue.clear();
  const std::string longText(300, 'x');
  // 1 + 250 + 4 = 255 characters, which must come back whole, while the 300 characters of each
  // other field are cut to kSourceFieldLimit.
  const std::string longPath = "/" + std::string(250, 'p') + ".src";
  addCatalogueEntry(longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str(), longPath.c_str());
  const SourceDescription& source = sourceCatalogue.entry(0);
  EXPECT_EQ(source.name.size(), kSourceFieldLimit);
  EXPECT_EQ(source.database.size(), kSourceFieldLimit);
  EXPECT_EQ(source.port.size(), kSourceFieldLimit);
  EXPECT_EQ(source.server.size(), kSourceFieldLimit);
  EXPECT_EQ(source.path, longPath);
}

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override { sourceCatalogue.clear(); }
  // Ends in a separator so that a file name or a pattern can be appended directly.
  std::string dir() const { return directory_.path() + "/"; }
  TempDirectory directory_;
};

// The files are created in the order c, b, a, so the expected order can't come from creation.
// Alpha enters at 0 and Bravo at 1; then Charlie, with Alpha's database, replaces it at 0.
TEST_F(ScanTest, ReadsInNameOrderAndTheLaterSameDatabaseWinsAtTheFirstsPlace) {
  writeSource(dir() + "c.src", "Charlie", "shared-db");
  writeSource(dir() + "b.src", "Bravo", "b-db");
  writeSource(dir() + "a.src", "Alpha", "shared-db");
  setPattern(dir() + "*.src");
  scanSourceDirectory(true);
  EXPECT_EQ(catalogueNames(), (std::vector<std::string>{"Charlie", "Bravo"}));
  EXPECT_EQ(sourceCatalogue.entry(0).path, dir() + "c.src");
}

TEST_F(ScanTest, TakesOnlyVisibleRegularSrcFiles) {
  writeSource(dir() + "good.src", "Good", "g");
  writeSource(dir() + ".hidden.src", "Hidden", "h");
  writeSource(dir() + "upper.SRC", "Upper", "u");
  writeSource(dir() + "backup.src~", "Backup", "k");
  writeSource(dir() + "notes.txt", "Notes", "n");
  std::filesystem::create_directory(dir() + "folder.src");
  ASSERT_EQ(::symlink((dir() + "good.src").c_str(), (dir() + "linked.src").c_str()), 0);
  // A link without a target must be passed over silently, which is why the error recorder is
  // expected to stay empty.
  ASSERT_EQ(::symlink((dir() + "nowhere").c_str(), (dir() + "dangling.src").c_str()), 0);
  setPattern(dir() + "*.src");
  testing::ErrorBoxRecorder errors;
  scanSourceDirectory(true);
  EXPECT_TRUE(errors.messages.empty());
  // linked.src points at a regular file and reads the same database: it wins in place.
  ASSERT_EQ(sourceCatalogue.lastIndex(), 0);
  EXPECT_EQ(sourceCatalogue.entry(0).path, dir() + "linked.src");
}

// The common scan gives One and Two. In the local scan Mine shares two-db and so replaces Two at
// index 1, while New has a database of its own and is appended.
TEST_F(ScanTest, AppendingKeepsTheEarlierSourcesAndLocalOverridesCommon) {
  std::filesystem::create_directory(dir() + "common");
  std::filesystem::create_directory(dir() + "local");
  writeSource(dir() + "common/one.src", "One", "one-db");
  writeSource(dir() + "common/two.src", "Two", "two-db");
  writeSource(dir() + "local/mine.src", "Mine", "two-db");
  writeSource(dir() + "local/new.src", "New", "new-db");
  setPattern(dir() + "common/*.src");
  scanSourceDirectory(true);
  setPattern(dir() + "local/*.src");
  scanSourceDirectory(false);
  EXPECT_EQ(catalogueNames(), (std::vector<std::string>{"One", "Mine", "New"}));
  setPattern(dir() + "local/*.src");
  scanSourceDirectory(true);  // replacing empties the catalogue first
  EXPECT_EQ(catalogueNames(), (std::vector<std::string>{"Mine", "New"}));
}

TEST_F(ScanTest, ADirectoryWithoutItsSeparatorFindsNothingInsideIt) {
  std::filesystem::create_directory(dir() + "src");
  writeSource(dir() + "src/inside.src", "Inside", "i");
  writeSource(dir() + "srcbeside.src", "Beside", "b");
  // Without a separator after it, "src" is only the start of a file name: srcbeside.src matches,
  // but inside.src lies one level deeper and is not reached.
  setPattern(dir() + "src*.src");
  scanSourceDirectory(true);
  ASSERT_EQ(catalogueNames(), (std::vector<std::string>{"Beside"}));
  EXPECT_EQ(sourceCatalogue.entry(0).path, dir() + "srcbeside.src");
}

TEST_F(ScanTest, AMissingDirectoryAddsNothing) {
  addCatalogueEntry("Kept", "k", "1", "h", "/k.src");
  setPattern(dir() + "missing/*.src");
  scanSourceDirectory(false);
  EXPECT_EQ(catalogueNames(), (std::vector<std::string>{"Kept"}));
  // Even a text that matches no file empties the catalogue when the scan is a replacing one, so
  // Kept is gone afterwards.
  setPattern("not a pattern");
  scanSourceDirectory(true);
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
}

TEST_F(ScanTest, ARelativePatternResolvesInTheCurrentDirectory) {
  writeSource(dir() + "here.src", "Here", "h");
  testing::CurrentDirectoryGuard cwd(directory_.path());
  ASSERT_TRUE(cwd.changed());
  for (const char* pattern : {"*.src", "./*.src"}) {
    setPattern(pattern);
    scanSourceDirectory(true);
    ASSERT_EQ(sourceCatalogue.lastIndex(), 0) << pattern;
    // Cutting the five characters of "*.src" leaves the directory part as it was typed: "" gives
    // "here.src" and "./" gives "./here.src". Stored paths thus stay relative.
    EXPECT_EQ(sourceCatalogue.entry(0).path, std::string(pattern).substr(0, std::string(pattern).size() - 5) + "here.src");
  }
}

TEST_F(ScanTest, KeepsEverySource) {
  constexpr int kSources = 300;  // more than the 128 slots of a fixed table
  for (int i = 0; i < kSources; ++i) {
    // Starting at 1000 gives every number four digits, so name order equals numeric order and
    // S1299 comes last, at index 299.
    const std::string number = std::to_string(1000 + i);
    writeSource(dir() + number + ".src", ("S" + number).c_str(), ("db" + number).c_str());
  }
  setPattern(dir() + "*.src");
  scanSourceDirectory(true);
  ASSERT_EQ(sourceCatalogue.lastIndex(), kSources - 1);
  EXPECT_EQ(sourceCatalogue.entry(kSources - 1).name, "S1299");
  EXPECT_EQ(findSourceByName("S1299"), kSources - 1);
}

}  // namespace
}  // namespace ferret
