/*
 * Covers the path from raw text to index: splitWords cuts and folds the words, countWords tallies
 * them per document, and WordIndex stores the tallies under document numbers given out from 0. The
 * index is then read both ways, from word to documents and from document to words, and the two
 * views must agree.
 */
#include "server/word_index.h"

#include <gtest/gtest.h>

#include "server/word_tokenizer.h"

namespace ferret {
namespace {

TEST(WordTokenizerTest, FoldsCaseAndSplitsAtNonWordBytes) {
  EXPECT_EQ(splitWords("The OTTER, the otter's den; 1987-x"),
            (std::vector<std::string>{"the", "otter", "the", "otter", "s", "den", "1987", "x"}));
}

TEST(WordTokenizerTest, KeepsHighBytesInsideWordsAndFoldsOnlyAscii) {
  // Only the T is folded; the two bytes of each accented capital around it come back unchanged.
  EXPECT_EQ(splitWords("Caf\xc3\xa9 \xc3\x89T\xc3\x89"), (std::vector<std::string>{"caf\xc3\xa9", "\xc3\x89t\xc3\x89"}));
}

TEST(WordTokenizerTest, DropsOverlongRunsButKeepsTheirNeighbours) {
  // One byte over the limit drops the whole run instead of shortening it, while a run of exactly
  // kMaxWordLength stays.
  const std::string longRun(kMaxWordLength + 1, 'a');
  const std::string longest(kMaxWordLength, 'b');
  EXPECT_EQ(splitWords("x " + longRun + " " + longest + " y"),
            (std::vector<std::string>{"x", longest, "y"}));
}

TEST(WordTokenizerTest, EmptyAndPunctuationOnlyTextsHaveNoWords) {
  EXPECT_TRUE(splitWords("").empty());
  EXPECT_TRUE(splitWords(" ,.;\t\n!").empty());
}

TEST(WordIndexTest, PostingsAndDocumentWordsAgree) {
  WordIndex index;
  WordCounts first, second;
  countWords("otter otter river", first);
  countWords("river stone", second);
  EXPECT_EQ(index.addDocument(first), 0u);
  EXPECT_EQ(index.addDocument(second), 1u);

  const auto river = index.find("river");
  ASSERT_TRUE(river);
  // Asserted, not just expected, because the subscripts below need both entries.
  ASSERT_EQ(index.postings(*river).size(), 2u);
  EXPECT_EQ(index.postings(*river)[0].document, 0u);
  EXPECT_EQ(index.postings(*river)[1].document, 1u);

  const auto otter = index.find("otter");
  ASSERT_TRUE(otter);
  ASSERT_EQ(index.postings(*otter).size(), 1u);
  EXPECT_EQ(index.postings(*otter)[0].count, 2u);

  EXPECT_EQ(index.documentLength(0), 3u);
  EXPECT_EQ(index.documentLength(1), 2u);
  // Repeats count towards length: (3 + 2) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(index.averageDocumentLength(), 2.5);
  EXPECT_EQ(index.wordsOf(0).size(), 2u);
  EXPECT_FALSE(index.find("Otter"));  // lookups take folded words
  EXPECT_FALSE(index.find("absent"));
}

TEST(WordIndexTest, EmptyIndexHasZeroAverage) {
  WordIndex index;
  EXPECT_EQ(index.averageDocumentLength(), 0.0);
  EXPECT_EQ(index.documentCount(), 0u);
}

}  // namespace
}  // namespace ferret
