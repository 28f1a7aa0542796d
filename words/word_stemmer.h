#pragma once
// The English stem of a word: "running", "runs" and "run" share "run". The
// server indexes stems, so a question finds every form its stemming joins.
// Xapian's copy of the Snowball English stemmer does the work; the header
// keeps Xapian out of its users.

#include <memory>
#include <string>

namespace ferret {

/// Stems case-folded words (word_tokenizer.h).
class WordStemmer {
 public:
  WordStemmer();
  ~WordStemmer();
  WordStemmer(WordStemmer&&) noexcept;
  WordStemmer& operator=(WordStemmer&&) noexcept;

  /// The stem of word; the word itself when the stemmer gives nothing.
  std::string stem(const std::string& word) const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ferret
