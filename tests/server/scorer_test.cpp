/*
 * Checks how indexed texts are ranked for a question and how a document marked relevant widens
 * that question. The helpers form one path: indexOf counts the words of each text into a
 * WordIndex, rank turns a question into a weighted query and ranks the index with it, and order
 * reduces the result to document numbers. The feedback tests take that path apart, so that they
 * can add words to the query between building and ranking it. Each test builds its own index, and
 * the tests share nothing but the constant kAnimals.
 */
#include "server/scorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/weighted_query.h"
#include "server/word_tokenizer.h"

namespace ferret {
namespace {

// A text's position in the list becomes its document number, which the expected results rely on.
// The counts are created anew for each text, so words do not carry over from one document to the
// next.
WordIndex indexOf(const std::vector<std::string>& texts) {
  WordIndex index;
  for (const std::string& text : texts) {
    WordCounts counts;
    countWords(text, counts);
    index.addDocument(counts);
  }
  return index;
}

std::vector<DocumentNumber> order(const std::vector<ScoredDocument>& ranked) {
  std::vector<DocumentNumber> numbers;
  for (const ScoredDocument& scored : ranked)
    numbers.push_back(scored.document);
  return numbers;
}

// The default maximum is larger than any corpus here, so results are cut off only where a test
// passes a smaller one.
std::vector<ScoredDocument> rank(const WordIndex& index, std::string_view question, std::size_t maximum = 100) {
  return rankDocuments(index, questionQuery(index, question), maximum);
}

// Expectations depend on the position and wording of these texts. For example, "the" occurs in all
// five, which HonoursTheMaximum needs.
const std::vector<std::string> kAnimals = {
    "the otter swims in the river and eats fish",                  // 0
    "otter otter otter: the otter family of the river otter",      // 1
    "the badger digs a sett in the wood",                          // 2
    "river fish: trout and salmon swim up the river",              // 3
    "the weather over the river was grey",                         // 4
};

TEST(ScorerTest, MoreOccurrencesAndMoreQuestionWordsRankHigher) {
  const WordIndex index = indexOf(kAnimals);
  // Document 1 holds "otter" five times and document 0 once; the other three lack it and must not
  // appear at all.
  EXPECT_EQ(order(rank(index, "otter")), (std::vector<DocumentNumber>{1, 0}));
  // Document 0 holds both words; 1 holds only otter, 3 and 4 only river.
  const auto both = rank(index, "otter fish");
  // Documents 0, 1 and 3 each hold at least one of the two words, which makes three results.
  ASSERT_GE(both.size(), 3u);
  EXPECT_EQ(both[0].document, 0u);
}

TEST(ScorerTest, QuestionsAreCaseFolded) {
  const WordIndex index = indexOf(kAnimals);
  const auto upper = rank(index, "OTTER River");
  const auto lower = rank(index, "otter river");
  // Without this check two empty rankings would agree and the loop would compare nothing.
  ASSERT_FALSE(upper.empty());
  ASSERT_EQ(upper.size(), lower.size());
  for (std::size_t i = 0; i < upper.size(); ++i) {
    EXPECT_EQ(upper[i].document, lower[i].document);
    EXPECT_EQ(upper[i].score, lower[i].score);
  }
}

TEST(ScorerTest, ScoresStayWithinOneToAThousand) {
  std::vector<std::string> texts = kAnimals;
  std::string flood;
  // One word repeated 5000 times pushes the score towards its upper limit, which the loop below
  // checks.
  for (int i = 0; i < 5000; ++i)
    flood += "badger ";
  texts.push_back(flood);
  const WordIndex index = indexOf(texts);
  for (const char* question : {"otter", "river", "badger", "the", "otter badger river fish weather"}) {
    for (const ScoredDocument& scored : rank(index, question)) {
      EXPECT_GE(scored.score, 1) << question;
      EXPECT_LE(scored.score, kMaximumScore) << question;
    }
  }
  // A document made of nothing but the question word comes close to the top of the scale.
  const auto badger = rank(index, "badger");
  ASSERT_FALSE(badger.empty());
  // The flood was appended last, so it is document 5; it must beat document 2, which has "badger"
  // once.
  EXPECT_EQ(badger[0].document, texts.size() - 1);
  EXPECT_GT(badger[0].score, 900);
}

TEST(ScorerTest, ScoresFollowTheRawOrder) {
  const WordIndex index = indexOf(kAnimals);
  const auto ranked = rank(index, "the river otter fish");
  // Equal neighbours pass; a document scored above its predecessor fails.
  for (std::size_t i = 1; i < ranked.size(); ++i)
    EXPECT_GE(ranked[i - 1].score, ranked[i].score);
}

TEST(ScorerTest, HonoursTheMaximum) {
  const WordIndex index = indexOf(kAnimals);
  const auto all = order(rank(index, "the", 100));
  ASSERT_EQ(all.size(), 5u);
  // The shorter result must be the first two of the full ranking, so the maximum cuts the list
  // without reordering it.
  EXPECT_EQ(order(rank(index, "the", 2)), std::vector<DocumentNumber>(all.begin(), all.begin() + 2));
  EXPECT_TRUE(rank(index, "the", 0).empty());
}

TEST(ScorerTest, UnknownWordsMatchNothing) {
  const WordIndex index = indexOf(kAnimals);
  // Three ways to find nothing: a word absent from the index, a question without words, and an
  // index without documents.
  EXPECT_TRUE(rank(index, "zebra").empty());
  EXPECT_TRUE(rank(index, "").empty());
  EXPECT_TRUE(rank(indexOf({}), "otter").empty());
}

TEST(ScorerTest, TiesKeepDocumentOrder) {
  const WordIndex index = indexOf({"cat", "dog", "cat", "cat"});
  // The three "cat" texts are identical and score the same, so the document number alone decides
  // their order.
  EXPECT_EQ(order(rank(index, "cat")), (std::vector<DocumentNumber>{0, 2, 3}));
}

TEST(RelevanceFeedbackTest, FeedbackWordsAreTheDocumentsMostCharacteristic) {
  const WordIndex index = indexOf(kAnimals);
  const auto words = feedbackWords(index, 1);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(index.word(words[0]), "otter");  // five times, in two documents only
  EXPECT_LE(words.size(), kFeedbackWordsPerDocument);
}

TEST(RelevanceFeedbackTest, ARelevantDocumentRaisesARelatedOne) {
  const WordIndex index = indexOf({
      "cats purr and their whiskers twitch",          // 0: the one marked relevant
      "cats chase dogs; dogs chase cars",              // 1
      "a kitten will purr, purr, purr; whiskers twitch",  // 2: related, no "cats"
      "dogs bark at the postman",                      // 3
  });
  // Without feedback document 2 is not found, so its later appearance must come from the added
  // words.
  const auto plain = rank(index, "cats");
  EXPECT_EQ(order(plain), (std::vector<DocumentNumber>{0, 1}));

  std::vector<WeightedWord> query = questionQuery(index, "cats");
  // Extends the query in place with words of document 0. Document 2 shares "purr", "whiskers" and
  // "twitch" with it, while document 3 shares nothing.
  addFeedback(index, 0, query);
  const auto withFeedback = rankDocuments(index, query, 100);
  const auto position = [&](DocumentNumber document) {
    for (std::size_t i = 0; i < withFeedback.size(); ++i)
      if (withFeedback[i].document == document)
        return static_cast<int>(i);
    return -1;
  };
  // This has to come before the comparison below: a missing document has position -1, which would
  // count as ranking above document 1.
  ASSERT_NE(position(2), -1) << "the related document is found through the feedback words";
  EXPECT_LT(position(2), position(1)) << "and ranks above a document that shares only the question word";
  EXPECT_EQ(position(3), -1);
}

}  // namespace
}  // namespace ferret
