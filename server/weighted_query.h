#pragma once
// The weighted word list that a search is scored with: the question's words
// plus, as relevance feedback, the most characteristic words of every
// document the user marked as relevant.
//
// Each occurrence of a word in the question adds 1 to its weight. Each
// relevant document adds kFeedbackWeight to the weight of its
// kFeedbackWordsPerDocument words of largest tf * idf (count in that document
// times the scorer's idf; ties by word number), so documents that share those
// words rise in the ranking and documents that match none of the question's
// words can be found. Words that no document holds are left out: they cannot
// change any score.

#include <cstddef>
#include <string_view>
#include <vector>

#include "server/scorer.h"
#include "server/word_index.h"

namespace ferret {

inline constexpr std::size_t kFeedbackWordsPerDocument = 10;
inline constexpr double kFeedbackWeight = 0.5;

/// The question's words with weight 1 per occurrence.
std::vector<WeightedWord> questionQuery(const WordIndex& index, std::string_view question);

/// The feedback words of document, most characteristic first.
std::vector<WordNumber> feedbackWords(const WordIndex& index, DocumentNumber document);

/// Adds the feedback words of a relevant document to query.
void addFeedback(const WordIndex& index, DocumentNumber document, std::vector<WeightedWord>& query);

}  // namespace ferret
