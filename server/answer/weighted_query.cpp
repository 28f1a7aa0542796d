/*
 * Builds the Xapian queries of a search in steps. questionQuery makes the query from the typed
 * words; once an enquire holds it, feedbackTerms can draw further terms from the relevant
 * documents, and withFeedback joins both into the final query.
 */
#include "server/answer/weighted_query.h"

#include <map>

namespace ferret {
namespace {

/// Keeps the word terms: the server's own terms begin with an upper-case letter.
class WordTermsOnly : public Xapian::ExpandDecider {
 public:
  bool operator()(const std::string& term) const override {
    return !term.empty() && !(term[0] >= 'A' && term[0] <= 'Z');
  }
};

}  // namespace

Xapian::Query questionQuery(TermStemmer& stemmer, std::string_view question) {
  std::map<std::string, double> weights;
  // Words are counted after stemming, so forms with the same stem share one entry, which starts at
  // 0 and grows by 1 per occurrence.
  forEachWord(question, [&](const std::string& word) { weights[stemmer.term(word)] += 1.0; });
  std::vector<Xapian::Query> parts;
  for (const auto& [term, weight] : weights)
    parts.emplace_back(Xapian::Query::OP_SCALE_WEIGHT, Xapian::Query(term), weight);
  return Xapian::Query(Xapian::Query::OP_OR, parts.begin(), parts.end());
}

std::vector<std::string> feedbackTerms(const Xapian::Enquire& enquire, const Xapian::RSet& relevant) {
  const WordTermsOnly decider;
  // Three relevant documents ask for up to 30 terms in total, not 10 from each.
  const auto wanted = static_cast<Xapian::termcount>(kFeedbackTermsPerDocument * relevant.size());
  const Xapian::ESet expand = enquire.get_eset(wanted, relevant, &decider);
  std::vector<std::string> terms;
  for (auto it = expand.begin(); it != expand.end(); ++it)
    terms.push_back(*it);
  return terms;
}

Xapian::Query withFeedback(const Xapian::Query& query, const std::vector<std::string>& terms) {
  // The original query goes in unscaled, so its weights stay as they were.
  std::vector<Xapian::Query> parts{query};
  for (const std::string& term : terms)
    parts.emplace_back(Xapian::Query::OP_SCALE_WEIGHT, Xapian::Query(term), kFeedbackWeight);
  return Xapian::Query(Xapian::Query::OP_OR, parts.begin(), parts.end());
}

}  // namespace ferret
