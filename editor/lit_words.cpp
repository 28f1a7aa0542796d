/*
 * Keeps a sorted list of the places where a question's words stand in a document. The constructor
 * searches the whole text and registers as the document's observer; textReplaced then drops the
 * matches that touch a change, shifts the later ones and has rescan search the words around it.
 * The moves and the drawing find their place by binary search, so the list must stay in text
 * order. The document is held by reference and must outlive this object, whose destructor still
 * uses it.
 */
#include "editor/lit_words.h"

#include <algorithm>

#include "words/word_tokenizer.h"

namespace ferret {
namespace {

bool wordByteAt(const TextDocument& document, std::size_t offset) {
  return isWordByte(static_cast<unsigned char>(document.at(offset)));
}

std::vector<TextRange> asRanges(const std::vector<WordPlace>& places) {
  std::vector<TextRange> ranges;
  ranges.reserve(places.size());
  for (const WordPlace& place : places)
    ranges.push_back({place.start, place.end});
  return ranges;
}

}  // namespace

LitWords::LitWords(std::string_view question, TextDocument& document) : words_(question), document_(document) {
  findAll();
  document_.setObserver(this);
}

LitWords::~LitWords() {
  // Lit words made anew for the same text have taken the place already.
  if (document_.observer() == this)
    document_.setObserver(nullptr);
}

void LitWords::findAll() {
  matches_.clear();
  if (words_.empty())
    return;
  const TextPieces all = document_.all();
  // findIn takes one run of bytes, so the text is copied only when the gap splits it.
  if (all.second.empty()) {
    matches_ = asRanges(words_.findIn(all.first));
    return;
  }
  matches_ = asRanges(words_.findIn(all.joined()));
}

std::size_t LitWords::firstEndingAfter(std::size_t offset) const {
  // Matches do not overlap, so their ends rise as their starts do and can be searched by halves.
  // With [2, 5) and [8, 10), offset 5 gives index 1.
  const auto found = std::upper_bound(matches_.begin(), matches_.end(), offset,
                                      [](std::size_t at, const TextRange& match) { return at < match.end; });
  return static_cast<std::size_t>(found - matches_.begin());
}

std::optional<TextRange> LitWords::next(TextRange here) const {
  if (matches_.empty())
    return std::nullopt;
  // A match that starts at here.start itself is passed over, so a selected match leads on to the
  // one after it.
  const auto found = std::upper_bound(matches_.begin(), matches_.end(), here.start,
                                      [](std::size_t at, const TextRange& match) { return at < match.start; });
  return found != matches_.end() ? *found : matches_.front();
}

std::optional<TextRange> LitWords::previous(TextRange here) const {
  if (matches_.empty())
    return std::nullopt;
  const auto found = std::lower_bound(matches_.begin(), matches_.end(), here.start,
                                      [](const TextRange& match, std::size_t at) { return match.start < at; });
  return found != matches_.begin() ? *(found - 1) : matches_.back();
}

void LitWords::textReplaced(std::size_t offset, std::size_t removed, std::size_t inserted) {
  if (words_.empty())
    return;
  // Matches that touch the change may be other words now: they go, and the
  // ones after it move with the text. A load is a change of everything.
  const std::size_t changeEnd = offset + removed;
  // Equality counts as touching: bytes put in right at the end of a match may have made it part of
  // a longer word.
  std::erase_if(matches_, [&](const TextRange& match) { return match.end >= offset && match.start <= changeEnd; });
  for (TextRange& match : matches_)
    if (match.start > changeEnd) {
      // Taking removed off first cannot wrap, as start lies beyond offset + removed. When 3 bytes
      // replace 1 at offset 4, a match at [10, 12) moves to [12, 14).
      match.start = match.start - removed + inserted;
      match.end = match.end - removed + inserted;
    }
  rescan(offset, offset + inserted);
}

void LitWords::rescan(std::size_t start, std::size_t end) {
  // Widens the range to whole runs of word bytes, since an edit inside a word can make or break a
  // match that begins before it.
  while (start > 0 && wordByteAt(document_, start - 1))
    --start;
  while (end < document_.size() && wordByteAt(document_, end))
    ++end;
  // Nothing is left to search when an erasure has no word byte on either side.
  if (start >= end)
    return;
  // The search runs on a copy, so start is passed along to get places that count from the
  // document's beginning.
  const std::vector<TextRange> found = asRanges(words_.findIn(document_.copy(start, end - start), start));
  const auto at = std::lower_bound(matches_.begin(), matches_.end(), start,
                                   [](const TextRange& match, std::size_t offset) { return match.start < offset; });
  matches_.insert(at, found.begin(), found.end());
}

std::string matchCountText(std::size_t count) {
  if (count == 0)
    return "no matches";
  return std::to_string(count) + (count == 1 ? " match" : " matches");
}

}  // namespace ferret
