/*
 * Holds the word byte test and two collectors built on forEachWord.
 */
#include "words/word_tokenizer.h"

namespace ferret {

bool isWordByte(unsigned char byte) {
  // The unsigned parameter keeps bytes from 0x80 up from comparing as negative.
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte >= 0x80;
}

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  forEachWord(text, [&](const std::string& word) { words.push_back(word); });
  return words;
}

void countWords(std::string_view text, WordCounts& counts) {
  // A new word starts at 0, and earlier counts stay.
  forEachWord(text, [&](const std::string& word) { ++counts[word]; });
}

}  // namespace ferret
