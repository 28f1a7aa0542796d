/*
 * Words are counted before they are stemmed, and each count is then added under its word's
 * remembered or new stem.
 */
#include "server/index/index_terms.h"

namespace ferret {

TermStemmer::TermStemmer() = default;

const std::string& TermStemmer::term(const std::string& word) {
  if (const auto found = remembered_.find(word); found != remembered_.end())
    return found->second;
  // Clearing invalidates references returned earlier, so use or copy a term before asking for
  // another.
  if (remembered_.size() >= kMaxRemembered)
    remembered_.clear();
  return remembered_.emplace(word, stemmer_.stem(word)).first->second;
}

void TermStemmer::addTerms(std::string_view text, TermCounts& counts) {
  WordCounts words;
  countWords(text, words);
  addTerms(words, counts);
}

void TermStemmer::addTerms(const WordCounts& words, TermCounts& counts) {
  for (const auto& [word, count] : words)
    counts[term(word)] += count;
}

}  // namespace ferret
