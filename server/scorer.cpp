/*
 * Scores documents by adding up, word by word, what each posting contributes, then scaling the
 * sums against the highest sum the query could approach. Only documents found in some posting list
 * get an entry.
 */
#include "server/scorer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ferret {
namespace {

// Grows with the count but levels off: at average length a count of 1 gives 2.2 / 2.2 = 1, a count
// of 3 gives 6.6 / 4.2 = 1.57.
double termFrequencyPart(const WordIndex& index, const Posting& posting, double averageLength) {
  const double tf = posting.count;
  const double length = index.documentLength(posting.document);
  const double norm = averageLength > 0 ? length / averageLength : 1.0;
  return tf * (kBm25K1 + 1) / (tf + kBm25K1 * (1 - kBm25B + kBm25B * norm));
}

// The lower clamp keeps a match that would round to 0 at 1, apart from a 0 for no match.
std::int32_t scaledScore(double raw, double ceiling) {
  if (raw <= 0 || ceiling <= 0)
    return 0;
  const auto scaled = static_cast<std::int32_t>(std::lround(kMaximumScore * raw / ceiling));
  return std::clamp(scaled, std::int32_t{1}, kMaximumScore);
}

}  // namespace

double inverseDocumentFrequency(const WordIndex& index, WordNumber word) {
  const double n = static_cast<double>(index.postings(word).size());
  const double total = static_cast<double>(index.documentCount());
  return std::log(1 + (total - n + 0.5) / (n + 0.5));
}

std::vector<ScoredDocument> rankDocuments(const WordIndex& index, const std::vector<WeightedWord>& query,
                                          std::size_t maximum) {
  const double averageLength = index.averageDocumentLength();
  std::unordered_map<DocumentNumber, double> sums;
  double ceiling = 0;
  for (const WeightedWord& term : query) {
    const double weight = term.weight * inverseDocumentFrequency(index, term.word);
    ceiling += weight * (kBm25K1 + 1);
    for (const Posting& posting : index.postings(term.word))
      sums[posting.document] += weight * termFrequencyPart(index, posting, averageLength);
  }
  std::vector<ScoredDocument> ranked;
  ranked.reserve(sums.size());
  for (const auto& [document, raw] : sums)
    ranked.push_back({document, scaledScore(raw, ceiling), raw});
  // Compares raw, since different sums can round to one score. The document number settles ties,
  // so the order does not depend on the hash map's.
  auto better = [](const ScoredDocument& a, const ScoredDocument& b) {
    return a.raw != b.raw ? a.raw > b.raw : a.document < b.document;
  };
  const std::size_t kept = std::min(maximum, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), better);
  ranked.resize(kept);
  return ranked;
}

}  // namespace ferret
