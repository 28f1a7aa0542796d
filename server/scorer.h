#pragma once
// Ranking of one database's documents for a weighted set of words (BM25).
//
//   raw(d)   = sum over the query words t of
//                w(t) * idf(t) * tf(t,d) * (k1 + 1) / (tf(t,d) + k1 * (1 - b + b * |d| / avgdl))
//   idf(t)   = ln(1 + (N - n(t) + 0.5) / (n(t) + 0.5))
//   score(d) = round(1000 * raw(d) / sum over t of w(t) * idf(t) * (k1 + 1))
//
// with k1 = 1.2, b = 0.75, N the number of documents, n(t) the number of
// documents holding t, tf(t,d) the count of t in d, |d| the word count of d
// and avgdl the mean word count. The divisor is what raw(d) approaches when
// every query word occurs infinitely often in d, so scores lie in 0..1000,
// mean the same thing for every question and can be compared between
// databases. A document that matches at all scores at least 1.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/word_index.h"

namespace ferret {

inline constexpr double kBm25K1 = 1.2;
inline constexpr double kBm25B = 0.75;
inline constexpr std::int32_t kMaximumScore = 1000;

/// One word of a query with its weight (question words 1 each, feedback words less).
struct WeightedWord {
  WordNumber word;
  double weight;
};

/// A document that matched, with its score (0..1000) and the unscaled sum for ordering.
struct ScoredDocument {
  DocumentNumber document;
  std::int32_t score;
  double raw;
};

/// The idf(t) above for a word of index.
double inverseDocumentFrequency(const WordIndex& index, WordNumber word);

/// The documents that hold any query word, best first (ties: lower document
/// number first), at most maximum of them.
std::vector<ScoredDocument> rankDocuments(const WordIndex& index, const std::vector<WeightedWord>& query,
                                          std::size_t maximum);

}  // namespace ferret
