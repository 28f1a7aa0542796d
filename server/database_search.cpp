/*
 * Answers searches and id lookups from Xapian indexes that a writer may change meanwhile. A
 * Searcher holds one SearchableDatabase for each index, all sharing one stemmer; search() and
 * find() run their reads through readIndex(), which reopens the index and repeats the whole read
 * when its revision has gone. synchronise() compares generation numbers and, after a change,
 * reopens the indexes and takes the new catalogues.
 */
#include "server/database_search.h"

#include <algorithm>
#include <cmath>

#include "server/database.h"
#include "server/weighted_query.h"

namespace ferret {
namespace {

/// Reads that meet an index a writer has moved on from are retried this often.
constexpr int kAttempts = 3;

// Scales weight against the highest weight the query could reach, not against the best hit. A
// weight of 5 under a ceiling of 10 gives half of kMaximumScore; a tiny one that rounds to 0 is
// raised to 1.
std::int32_t scaledScore(double weight, double ceiling) {
  if (weight <= 0 || ceiling <= 0)
    return 1;
  const auto scaled = static_cast<std::int32_t>(std::lround(kMaximumScore * weight / ceiling));
  return std::clamp(scaled, std::int32_t{1}, kMaximumScore);
}

/// Runs read on index; reopens and tries again when a writer has moved the
/// index on meanwhile. false with error set when it cannot be read.
template <typename Read>
bool readIndex(Xapian::Database& index, std::string& error, Read read) {
  // read may run up to three times, with a reopen between runs, so it must replace its results
  // rather than add to them. The third failure is reported without another reopen.
  for (int attempt = 1;; ++attempt) {
    try {
      read();
      return true;
    } catch (const Xapian::DatabaseModifiedError& modified) {
      if (attempt == kAttempts) {
        error = modified.get_description();
        return false;
      }
      try {
        index.reopen();
      } catch (const Xapian::Error& failed) {
        error = failed.get_description();
        return false;
      }
    } catch (const Xapian::Error& failed) {
      error = failed.get_description();
      return false;
    }
  }
}

}  // namespace

SearchableDatabase::SearchableDatabase(std::string name, Xapian::Database index,
                                       std::shared_ptr<const std::string> catalogue, TermStemmer& stemmer)
    : name_(std::move(name)), index_(std::move(index)), catalogue_(std::move(catalogue)), stemmer_(stemmer) {}

std::optional<Xapian::docid> SearchableDatabase::lookUp(std::string_view id) {
  const std::string term = idTerm(id);
  for (auto it = index_.postlist_begin(term); it != index_.postlist_end(term); ++it) {
    const auto record = decodeRecord(index_.get_document(*it).get_data());
    // Sharing the term is not enough: the stored record must carry exactly this id.
    if (record && record->id == id)
      return *it;
  }
  return std::nullopt;
}

std::vector<ScoredDocument> SearchableDatabase::rank(std::string_view question,
                                                     const std::vector<std::string>& relevantIds,
                                                     std::size_t maximum) {
  Xapian::Enquire enquire(index_);
  enquire.set_weighting_scheme(Xapian::BM25Weight(kBm25K1, 0, 1, kBm25B, 0.5));
  // Equal weights are ordered by ascending sort key, which keeps the order of ties predictable.
  enquire.set_sort_by_relevance_then_value(kSortKeySlot, false);
  Xapian::Query query = questionQuery(stemmer_, question);
  Xapian::RSet relevant;
  for (const std::string& id : relevantIds)
    if (const auto docid = lookUp(id))
      relevant.add_document(*docid);
  if (!relevant.empty()) {
    // The plain question is set first so that feedbackTerms() works from it; the widened query
    // replaces it below.
    enquire.set_query(query);
    query = withFeedback(query, feedbackTerms(enquire, relevant));
  }
  std::vector<ScoredDocument> ranked;
  if (query.empty() || maximum == 0)
    return ranked;
  enquire.set_query(query);
  // Passing the relevant documents lets Xapian adjust its term weights to them, besides the terms
  // they added to the query.
  const Xapian::MSet matches =
      enquire.get_mset(0, static_cast<Xapian::doccount>(maximum), relevant.empty() ? nullptr : &relevant);
  const double ceiling = matches.get_max_possible();
  for (auto it = matches.begin(); it != matches.end(); ++it)
    if (auto record = decodeRecord(it.get_document().get_data()))
      ranked.push_back({std::move(*record), scaledScore(it.get_weight(), ceiling)});
  return ranked;
}

std::optional<std::vector<ScoredDocument>> SearchableDatabase::search(std::string_view question,
                                                                      const std::vector<std::string>& relevantIds,
                                                                      std::size_t maximum, std::string& error) {
  std::vector<ScoredDocument> ranked;
  // The assignment happens only once rank() has finished, so an attempt that throws halfway leaves
  // no partial list behind.
  if (!readIndex(index_, error, [&] { ranked = rank(question, relevantIds, maximum); }))
    return std::nullopt;
  return ranked;
}

std::optional<DocumentRecord> SearchableDatabase::find(std::string_view id, std::string& error) {
  std::optional<DocumentRecord> found;
  // An unknown id and a failed read both return nullopt; only the failed read sets error.
  readIndex(index_, error, [&] {
    found.reset();
    if (const auto docid = lookUp(id))
      found = decodeRecord(index_.get_document(*docid).get_data());
  });
  return found;
}

void SearchableDatabase::reopen(std::shared_ptr<const std::string> catalogue) {
  catalogue_ = std::move(catalogue);
  try {
    index_.reopen();
  } catch (const Xapian::Error&) {
    // The next read reports it.
  }
}

// indexes must be in the order of the served options, since position i picks the name, the index
// and the catalogue alike. The stemmer is on the heap because the databases refer to it, and its
// address stays the same if the Searcher is moved.
Searcher::Searcher(const ServedDatabases& served, std::vector<Xapian::Database> indexes)
    : served_(served), generation_(served.generation()), stemmer_(std::make_unique<TermStemmer>()) {
  databases_.reserve(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    databases_.emplace_back(served.option(i).name, std::move(indexes[i]), served.catalogue(i), *stemmer_);
}

void Searcher::synchronise() {
  const std::uint64_t now = served_.generation();
  if (now == generation_)
    return;
  // The number is read before the catalogues are fetched. A change that lands in between is then
  // seen as new by the next call instead of being missed.
  generation_ = now;
  for (std::size_t i = 0; i < databases_.size(); ++i)
    databases_[i].reopen(served_.catalogue(i));
}

SearchableDatabase* Searcher::find(std::string_view name) {
  for (SearchableDatabase& database : databases_)
    if (database.name() == name)
      return &database;
  return nullptr;
}

SearchableDatabase* Searcher::first() { return databases_.empty() ? nullptr : &databases_.front(); }

}  // namespace ferret
