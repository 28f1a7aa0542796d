#pragma once
// The Xapian query a search runs: the question's terms plus, as relevance
// feedback, the best terms of the documents the user marked as relevant.
//
// Each occurrence of a term in the question adds 1 to its weight. The
// relevant documents form a relevance set; its expand set (the terms that
// best tell those documents from the rest) gives up to
// kFeedbackTermsPerDocument terms per relevant document, each added with
// weight kFeedbackWeight, so documents that share them rise and documents
// that hold none of the typed words can be found. The server's own terms
// (ids) never take part.

#include <xapian.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/index/index_terms.h"

namespace ferret {

inline constexpr std::size_t kFeedbackTermsPerDocument = 10;
inline constexpr double kFeedbackWeight = 0.5;

/// The question's terms, each weighted by its count (an empty query when it has none).
Xapian::Query questionQuery(TermStemmer& stemmer, std::string_view question);

/// The expand set's best terms for relevant, leaving out those of the
/// enquire's query, best first.
std::vector<std::string> feedbackTerms(const Xapian::Enquire& enquire, const Xapian::RSet& relevant);

/// query with terms added at kFeedbackWeight each.
Xapian::Query withFeedback(const Xapian::Query& query, const std::vector<std::string>& terms);

}  // namespace ferret
