#pragma once
// How text is cut into words, for the server's index and its questions, and
// for the client that lights a question's words in a fetched document.
//
// A word is a maximal run of word bytes: ASCII letters and digits, and every
// byte from 0x80 up (so UTF-8 and Latin-1 letters stay inside their words).
// ASCII letters are folded to lower case; other bytes are kept as they are.
// Runs longer than kMaxWordLength bytes are dropped: they are encoded data,
// not words anyone types.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ferret {

/// Longest word kept, in bytes.
inline constexpr std::size_t kMaxWordLength = 64;

/// How often each word occurs in one text.
using WordCounts = std::unordered_map<std::string, std::uint32_t>;

/// True for the bytes that belong to words.
bool isWordByte(unsigned char byte);

/// Calls visit(word, start) for each word of text, in order: the case-folded
/// word and the offset of its first byte in text (its length is word.size()).
template <typename Visit>
void forEachWordAt(std::string_view text, Visit visit);

/// Calls visit(word) for each case-folded word of text, in order.
template <typename Visit>
void forEachWord(std::string_view text, Visit visit);

/// The case-folded words of text, in order, repeats included.
std::vector<std::string> splitWords(std::string_view text);

/// Adds the words of text to counts.
void countWords(std::string_view text, WordCounts& counts);

}  // namespace ferret

#include "words/word_tokenizer.inl"
