/*
 * Fills both directions of the index in one pass over a document's counts. A word number is a
 * position in words_ and postings_, a document number one in documentWords_ and lengths_, so each
 * pair must grow together. Documents are only appended, which keeps posting lists in ascending
 * document order.
 */
#include "server/word_index.h"

#include <algorithm>

namespace ferret {

DocumentNumber WordIndex::addDocument(const WordCounts& counts) {
  const auto document = static_cast<DocumentNumber>(lengths_.size());
  std::vector<WordOccurrence> occurrences;
  occurrences.reserve(counts.size());
  std::uint64_t length = 0;
  for (const auto& [text, count] : counts) {
    const WordNumber number = numberFor(text);
    postings_[number].push_back({document, count});
    occurrences.push_back({number, count});
    length += count;
  }
  // Hash order would make feedback depend on the library; word order is stable.
  std::sort(occurrences.begin(), occurrences.end(),
            [](const WordOccurrence& a, const WordOccurrence& b) { return a.word < b.word; });
  documentWords_.push_back(std::move(occurrences));
  // The clamped length also goes into the total, so the average agrees with what documentLength
  // returns.
  const auto clamped = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX));
  lengths_.push_back(clamped);
  totalLength_ += clamped;
  return document;
}

std::optional<WordNumber> WordIndex::find(std::string_view word) const {
  const auto it = numbers_.find(std::string(word));
  if (it == numbers_.end())
    return std::nullopt;
  return it->second;
}

double WordIndex::averageDocumentLength() const {
  if (lengths_.empty())
    return 0.0;
  return static_cast<double>(totalLength_) / static_cast<double>(lengths_.size());
}

WordNumber WordIndex::numberFor(const std::string& word) {
  // With 3 words known, a new one gets number 3, the position the two pushes below fill; a known
  // word keeps its own.
  const auto [it, inserted] = numbers_.try_emplace(word, static_cast<WordNumber>(words_.size()));
  if (inserted) {
    words_.push_back(word);
    postings_.emplace_back();
  }
  return it->second;
}

}  // namespace ferret
