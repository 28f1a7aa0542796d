#include "editor/text_search.h"

#include <algorithm>
#include <functional>
#include <string>

namespace ferret {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

unsigned char foldCase(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

struct FoldedHash {
  std::size_t operator()(char c) const { return foldCase(c); }
};
struct FoldedEqual {
  bool operator()(char a, char b) const { return foldCase(a) == foldCase(b); }
};

// Offset of the first occurrence of pattern in bytes at or after start; kNone when none.
std::size_t searchView(std::string_view bytes, std::size_t start, std::string_view pattern, bool caseSensitive) {
  if (start >= bytes.size() || bytes.size() - start < pattern.size())
    return kNone;
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
  std::string_view::const_iterator found;
  if (caseSensitive) {
    found = std::search(first, bytes.end(), std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end()));
  } else {
    found = std::search(first, bytes.end(),
                        std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end(), FoldedHash{}, FoldedEqual{}));
  }
  return found == bytes.end() ? kNone : static_cast<std::size_t>(found - bytes.begin());
}

// The first occurrence at or after from anywhere in the document, words or not.
std::size_t nextOccurrence(const TextDocument& document, std::size_t from, std::string_view pattern,
                           bool caseSensitive) {
  const TextPieces all = document.all();
  const std::size_t split = all.first.size();
  if (from < split) {
    const std::size_t found = searchView(all.first, from, pattern, caseSensitive);
    if (found != kNone)
      return found;
  }
  if (!all.second.empty() && pattern.size() > 1) {
    // Occurrences that straddle the two pieces.
    const std::size_t begin = std::max(from, split >= pattern.size() - 1 ? split - (pattern.size() - 1) : 0);
    const std::size_t end = std::min(document.size(), split + pattern.size() - 1);
    if (begin < split && end > begin) {
      const std::string around = document.copy(begin, end - begin);
      const std::size_t found = searchView(around, 0, pattern, caseSensitive);
      if (found != kNone)
        return begin + found;
    }
  }
  const std::size_t inSecond = searchView(all.second, from > split ? from - split : 0, pattern, caseSensitive);
  return inSecond == kNone ? kNone : split + inSecond;
}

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
  while (from <= document.size()) {
    const std::size_t found = nextOccurrence(document, from, pattern, options.caseSensitive);
    if (found == kNone)
      return std::nullopt;
    const TextRange range{found, found + pattern.size()};
    if (!options.wholeWords || isWholeWord(document, range))
      return range;
    from = found + 1;
  }
  return std::nullopt;
}

}  // namespace ferret
