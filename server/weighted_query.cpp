/*
 * Merges question words and a relevant document's feedback words into one query list through a
 * shared helper, so a word from both sources has a single entry with the summed weight.
 */
#include "server/weighted_query.h"

#include <algorithm>

#include "server/word_tokenizer.h"

namespace ferret {
namespace {

// Asked twice and then chosen as feedback, a word weighs 1 + 1 + 0.5 = 2.5.
void addWeight(std::vector<WeightedWord>& query, WordNumber word, double weight) {
  for (WeightedWord& existing : query) {
    if (existing.word == word) {
      existing.weight += weight;
      return;
    }
  }
  query.push_back({word, weight});
}

}  // namespace

std::vector<WeightedWord> questionQuery(const WordIndex& index, std::string_view question) {
  std::vector<WeightedWord> query;
  forEachWord(question, [&](const std::string& word) {
    if (const auto number = index.find(word))
      addWeight(query, *number, 1.0);
  });
  return query;
}

std::vector<WordNumber> feedbackWords(const WordIndex& index, DocumentNumber document) {
  struct Candidate {
    WordNumber word;
    double value;
  };
  std::vector<Candidate> candidates;
  for (const WordOccurrence& occurrence : index.wordsOf(document))
    candidates.push_back({occurrence.word, occurrence.count * inverseDocumentFrequency(index, occurrence.word)});
  // Keeps the middle iterator of partial_sort inside the vector: 4 distinct words give 4, an empty
  // document 0 and no feedback.
  const std::size_t kept = std::min(kFeedbackWordsPerDocument, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(),
                    [](const Candidate& a, const Candidate& b) {
                      // partial_sort is not stable; without the tie rule, equal values at the cut
                      // could change which words are kept.
                      return a.value != b.value ? a.value > b.value : a.word < b.word;
                    });
  std::vector<WordNumber> words;
  for (std::size_t i = 0; i < kept; ++i)
    words.push_back(candidates[i].word);
  return words;
}

void addFeedback(const WordIndex& index, DocumentNumber document, std::vector<WeightedWord>& query) {
  for (WordNumber word : feedbackWords(index, document))
    addWeight(query, word, kFeedbackWeight);
}

}  // namespace ferret
