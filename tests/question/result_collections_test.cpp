/*
 * Checks how result lines, names and entries are kept in order and found again. A line's score
 * comes from its own text, and the line collection sorts by it, highest first, with later lines
 * ahead of earlier ones of the same score. Names are sorted by bytes and held once, while entries
 * stay in the order they were appended and are looked up by their exact headline.
 */
#include "question/result_collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "question/string_collection.h"

namespace ferret {
namespace {

struct ScoreCase {
  std::string line;
  long score;
};

TEST(LineScoreTest, ReadsTheFirstFiveCharacters) {
  // Reading stops after five characters or at the first one that does not fit: "123456789" gives
  // 12345, "12a45" gives 12, and the 9 behind five blanks is not seen. Leading blanks and tabs are
  // skipped, and no number means 0.
  const ScoreCase cases[] = {
      {"1000 Framebuffer", 1000}, {"  12 notes", 12},  {"   7 x", 7},       {"No Result. Catalog", 0},
      {"-12 minus", -12},         {"+5 plus", 5},      {"123456789", 12345}, {"12a45", 12},
      {"", 0},                    {"\t 3 tab", 3},     {"     9", 0},       {"42", 42},
  };
  for (const ScoreCase& c : cases)
    EXPECT_EQ(lineScore(c.line), c.score) << c.line;
  // Negative means that the first line goes first, so the higher score wins.
  EXPECT_LT(compareScores("1000 a", "  12 b"), 0);
  EXPECT_GT(compareScores("No Result. x", "   1 y"), 0);
  EXPECT_EQ(compareScores("  12 a", "0012 b"), 0);
}

TEST(ResultLineCollectionTest, OrdersByScoreAndPutsTheLastOfEqualScoresFirst) {
  TResultLineCollection lines;
  // "-  3 odd" scores 0, because blanks separate the sign from the digit, while "  -3 negative"
  // scores -3 and goes last. The three lines with score 0 come out in reverse order of insertion.
  const char* inserted[] = {"  50 first fifty", "No Result. Catalog", "1000 top", "  50 second fifty",
                            "   0 zero",        "  50 third fifty",   "-  3 odd", "  -3 negative"};
  for (const char* line : inserted)
    lines.insert(line);
  EXPECT_EQ(lines.items(), (std::vector<std::string>{"1000 top", "  50 third fifty", "  50 second fifty",
                                                      "  50 first fifty", "-  3 odd", "   0 zero",
                                                      "No Result. Catalog", "  -3 negative"}));
}

TEST(ResultLineCollectionTest, KeepsDuplicates) {
  TResultLineCollection lines;
  lines.insert("  10 same");
  lines.insert("  10 same");
  EXPECT_EQ(lines.count(), 2u);
}

TEST(ResultLineCollectionTest, AssigningPlacesLinesAsInsertingThemOneByOne) {
  // Few distinct scores, so that most lines share theirs with others.
  const char* scores[] = {"  50", "   7", "No Result.", "1000", "  -3", "   7", "  50", "abc"};
  std::vector<std::string> lines;
  // The number at the end makes each line unique, so a wrong order within one score shows up in
  // the comparison.
  for (int i = 0; i < 200; ++i)
    lines.push_back(std::string(scores[(i * 7 + i / 3) % 8]) + " line " + std::to_string(i));
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{13}, lines.size()}) {
    SCOPED_TRACE(count);
    const std::vector<std::string> some(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
    TResultLineCollection oneByOne;
    for (const std::string& line : some)
      oneByOne.insert(line);
    TResultLineCollection assigned;
    // This line must be gone after assign, which replaces the contents instead of adding to them.
    assigned.insert("  99 left from before");
    assigned.assign(some);
    EXPECT_EQ(assigned.items(), oneByOne.items());
  }
}

TEST(StringCollectionTest, SortedByBytesWithoutDuplicates) {
  StringCollection names;
  // The order is by unsigned bytes: the empty name first, capitals before small letters, and \xe4
  // after all of ASCII.
  for (const char* name : {"papers", "images", "Zeta", "papers", "\xe4rger", "image", ""})
    names.insert(name);
  EXPECT_EQ(names.items(), (std::vector<std::string>{"", "Zeta", "image", "images", "papers", "\xe4rger"}));
  EXPECT_TRUE(names.remove("images"));
  EXPECT_FALSE(names.remove("images"));
  EXPECT_FALSE(names.contains("images"));
  EXPECT_TRUE(names.contains("image"));
}

std::unique_ptr<ResultEntry> entry(const char* headline) {
  return std::make_unique<ResultEntry>("h", "210", "db", headline, "TEXT", nullptr, 0, 1);
}

TEST(EntryCollectionTest, FindEntryTakesTheFirstExactMatch) {
  TEntryCollection entries;
  ResultEntry* first = entries.append(entry("  10 same"));
  ResultEntry* second = entries.append(entry("  10 same"));
  entries.append(entry("  20 other"));
  // A null entry is not stored: append returns null, and the count stays at three.
  EXPECT_EQ(entries.append(nullptr), nullptr);
  EXPECT_EQ(entries.count(), 3u);
  EXPECT_EQ(findEntry(entries, "  10 same"), first);
  EXPECT_EQ(findEntry(entries, "  10 sam"), nullptr);
  EXPECT_EQ(findEntry(entries, "10 same"), nullptr);
  // Removal goes by the object's address, not by its headline; the second entry with the same text
  // stays.
  EXPECT_TRUE(entries.remove(first));
  EXPECT_EQ(findEntry(entries, "  10 same"), second);  // the second copy still has the line
  EXPECT_FALSE(entries.remove(first));
}

}  // namespace
}  // namespace ferret
