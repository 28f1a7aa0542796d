#pragma once
// The words of a question as the server looks for them, and where they stand
// in a text.
//
// A word of a text matches when it has the stem of one of the question's
// words: both are cut and folded by word_tokenizer.h and stemmed by
// word_stemmer.h, the server's own rules, so the words found are those the
// server counted when it chose the document. "Running" and "RUNS" match
// "run"; "rerun" and the "run" inside "run-time" are told apart by the word
// bytes around them ("rerun" does not match, "run-time" has the word "run").

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "words/word_stemmer.h"

namespace ferret {

/// Where one word stands in a text: bytes [start, end).
struct WordPlace {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const WordPlace&, const WordPlace&) = default;
};

/// A question's stems, and the test of a text's words against them.
class QuestionWords {
 public:
  explicit QuestionWords(std::string_view question);

  /// Whether the question has no word at all.
  bool empty() const { return stems_.empty(); }

  /// Whether a case-folded word matches one of the question's words.
  bool matches(const std::string& word);

  /// The places of the matching words of text, in order; offsets count
  /// from base (the text's own offset in a larger one).
  std::vector<WordPlace> findIn(std::string_view text, std::size_t base = 0);

 private:
  /// Past this many remembered answers the memory is started afresh.
  static constexpr std::size_t kMaxRemembered = 100000;

  WordStemmer stemmer_;
  std::unordered_set<std::string> stems_;
  std::unordered_map<std::string, bool> answers_;  // word -> matches, for the words seen
};

}  // namespace ferret
