/*
 * Reduces a question to a set of stems once, then tests a text's words by stemming them the same
 * way, remembering each answer by word.
 */
#include "words/question_words.h"

#include "words/word_tokenizer.h"

namespace ferret {

QuestionWords::QuestionWords(std::string_view question) {
  forEachWord(question, [&](const std::string& word) { stems_.insert(stemmer_.stem(word)); });
}

bool QuestionWords::matches(const std::string& word) {
  if (stems_.empty())
    return false;
  // A text repeats its words, and stemming is the expensive part.
  if (const auto found = answers_.find(word); found != answers_.end())
    return found->second;
  // Emptying the full map before the insert below keeps it at kMaxRemembered entries or fewer.
  if (answers_.size() >= kMaxRemembered)
    answers_.clear();
  const bool match = stems_.contains(stemmer_.stem(word));
  answers_.emplace(word, match);
  return match;
}

std::vector<WordPlace> QuestionWords::findIn(std::string_view text, std::size_t base) {
  std::vector<WordPlace> places;
  if (stems_.empty())
    return places;
  forEachWordAt(text, [&](const std::string& word, std::size_t start) {
    if (matches(word))
      places.push_back({base + start, base + start + word.size()});
  });
  return places;
}

}  // namespace ferret
