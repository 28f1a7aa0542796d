#pragma once
// The terms the index holds for a text: the English stems of its words
// (word_tokenizer.h), so that "otters", "otter" and "otter's" meet.
// Documents and questions go through the same stemmer.

#include <xapian.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "words/word_stemmer.h"
#include "words/word_tokenizer.h"

namespace ferret {

/// How often each term occurs in one text.
using TermCounts = std::unordered_map<std::string, std::uint32_t>;

/// Stems words, remembering the stems it has made (a corpus repeats its
/// words far more often than it adds new ones). One per thread.
class TermStemmer {
 public:
  TermStemmer();

  /// The term of a case-folded word.
  const std::string& term(const std::string& word);

  /// Adds the terms of text to counts.
  void addTerms(std::string_view text, TermCounts& counts);

  /// Adds the terms of the words counted in words to counts.
  void addTerms(const WordCounts& words, TermCounts& counts);

 private:
  /// Past this many remembered stems the memory is started afresh.
  static constexpr std::size_t kMaxRemembered = 500000;

  WordStemmer stemmer_;
  std::unordered_map<std::string, std::string> remembered_;
};

}  // namespace ferret
