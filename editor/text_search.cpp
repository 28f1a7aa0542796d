/*
 * Finds the lowest matching offset in a text held as two pieces. findForward builds one
 * PatternSearcher, then asks nextOccurrence for candidates until one passes the whole word test or
 * none is left. nextOccurrence looks in the first piece, then across the joint, then in the second
 * piece, so its first hit is the earliest, and it turns offsets within a piece back into offsets
 * in the document.
 */
#include "editor/text_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace ferret {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

unsigned char foldCase(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// The C library's substring search when case matters; else Boyer-Moore-Horspool
// with ASCII letters folded.
class PatternSearcher {
 public:
  PatternSearcher(std::string_view pattern, bool caseSensitive) : caseSensitive_(caseSensitive) {
    for (std::size_t byte = 0; byte < fold_.size(); ++byte) {
      const auto value = static_cast<unsigned char>(byte);
      fold_[byte] = caseSensitive ? value : foldCase(value);
    }
    for (std::size_t i = 0; i < pattern.size(); ++i)
      pattern_.push_back(static_cast<char>(fold(static_cast<unsigned char>(pattern[i]))));
    // Skips are looked up by the text's byte as it is, so both cases of a
    // folded letter get the pattern's skip.
    skip_.fill(pattern.size());
    // The last pattern byte is left out, so that no skip is 0 and the search keeps advancing. For
    // "abcab" the skips end up as 1 for a, 3 for b, 2 for c and 5 for other bytes; a later
    // occurrence replaces the larger skip of an earlier one.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
      const auto byte = static_cast<unsigned char>(pattern_[i]);
      skip_[byte] = pattern.size() - 1 - i;
      if (!caseSensitive && byte >= 'a' && byte <= 'z')
        skip_[byte - ('a' - 'A')] = pattern.size() - 1 - i;
    }
  }

  std::size_t size() const { return pattern_.size(); }

  // Offset of the first occurrence in bytes at or after start; kNone when none.
  std::size_t find(std::string_view bytes, std::size_t start) const {
    const std::size_t m = pattern_.size();
    // Testing start first keeps the subtraction from wrapping, and an empty pattern must stop here
    // because pattern[m - 1] is read below.
    if (m == 0 || start >= bytes.size() || bytes.size() - start < m)
      return kNone;
    if (caseSensitive_) {
      const void* found = ::memmem(bytes.data() + start, bytes.size() - start, pattern_.data(), m);
      return found == nullptr ? kNone : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    }
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    const unsigned char last = pattern[m - 1];
    for (std::size_t at = start; at + m <= bytes.size();) {
      const unsigned char tail = text[at + m - 1];
      if (fold(tail) == last && matchesAt(text + at))
        return at;
      at += skip_[tail];
    }
    return kNone;
  }

 private:
  unsigned char fold(unsigned char byte) const { return fold_[byte]; }

  // Leaves out the last byte, which find() has already compared.
  bool matchesAt(const unsigned char* text) const {
    const auto* pattern = reinterpret_cast<const unsigned char*>(pattern_.data());
    for (std::size_t i = 0; i + 1 < pattern_.size(); ++i)
      if (fold(text[i]) != pattern[i])
        return false;
    return true;
  }

  bool caseSensitive_;
  std::string pattern_;
  std::array<std::size_t, 256> skip_{};
  std::array<unsigned char, 256> fold_{};
};

// The first occurrence at or after from anywhere in the document, words or not.
std::size_t nextOccurrence(const TextDocument& document, std::size_t from, const PatternSearcher& searcher) {
  const TextPieces all = document.all();
  const std::size_t split = all.first.size();
  if (from < split) {
    const std::size_t found = searcher.find(all.first, from);
    if (found != kNone)
      return found;
  }
  if (!all.second.empty() && searcher.size() > 1) {
    // Occurrences that straddle the two pieces.
    const std::size_t begin = std::max(from, split >= searcher.size() - 1 ? split - (searcher.size() - 1) : 0);
    const std::size_t end = std::min(document.size(), split + searcher.size() - 1);
    if (begin < split && end > begin) {
      const std::string around = document.copy(begin, end - begin);
      const std::size_t found = searcher.find(around, 0);
      if (found != kNone)
        return begin + found;
    }
  }
  const std::size_t inSecond = searcher.find(all.second, from > split ? from - split : 0);
  return inSecond == kNone ? kNone : split + inSecond;
}

// The start and the end of the text count as word limits, and the tests on range keep at() from
// being asked for an offset outside the text.
bool isWholeWord(const TextDocument& document, TextRange range) {
  if (range.start > 0 && TextDocument::isWordByte(document.at(range.start - 1)))
    return false;
  return range.end >= document.size() || !TextDocument::isWordByte(document.at(range.end));
}

}  // namespace

std::optional<TextRange> findForward(const TextDocument& document, std::size_t from, std::string_view pattern,
                                     SearchOptions options) {
  if (pattern.empty())
    return std::nullopt;
  const PatternSearcher searcher(pattern, options.caseSensitive);
  while (from <= document.size()) {
    const std::size_t found = nextOccurrence(document, from, searcher);
    if (found == kNone)
      return std::nullopt;
    const TextRange range{found, found + pattern.size()};
    if (!options.wholeWords || isWholeWord(document, range))
      return range;
    // Moves on by one byte and not by the pattern's length, since a rejected match can overlap a
    // good one: "a a" in "ba a a" fails at 1, right after the b, but fits at 3.
    from = found + 1;
  }
  return std::nullopt;
}

}  // namespace ferret
