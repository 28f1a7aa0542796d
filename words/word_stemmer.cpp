/*
 * Passes words to Xapian's English stemmer, held in an Engine that only this code defines.
 */
#include "words/word_stemmer.h"

#include <xapian.h>

namespace ferret {

struct WordStemmer::Engine {
  Xapian::Stem stem{"english"};
};

WordStemmer::WordStemmer() : engine_(std::make_unique<Engine>()) {}
// Defaulted here because unique_ptr needs the complete Engine to delete it.
WordStemmer::~WordStemmer() = default;
WordStemmer::WordStemmer(WordStemmer&&) noexcept = default;
WordStemmer& WordStemmer::operator=(WordStemmer&&) noexcept = default;

std::string WordStemmer::stem(const std::string& word) const {
  std::string stemmed = engine_->stem(word);
  return stemmed.empty() ? word : stemmed;
}

}  // namespace ferret
