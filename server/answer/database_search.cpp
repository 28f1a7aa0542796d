/*
 * Answers searches and document look-ups on one thread's own Xapian handles. Searcher holds one
 * SearchableDatabase for each served database and, in synchronise(), reopens them all when the
 * served generation has changed. Searches and look-ups go through read(), which runs the Xapian
 * work, retries what a reopened handle can mend and turns exceptions into an error text. Time-outs
 * and damage are passed back to the shared ServedDatabases, so other searchers and the next
 * refresh can act on them.
 */
#include "server/answer/database_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "server/answer/database.h"
#include "server/index/tie_order.h"
#include "server/answer/weighted_query.h"

namespace ferret {
namespace {

/// Reads that fail in a way that opening the index again can mend are tried
/// this often in all.
constexpr int kAttempts = 3;

// Scales a weight against the ceiling: a quarter of the ceiling gives a quarter of kMaximumScore,
// rounded. A match scores at least 1, even if its weight is zero or rounds down to nothing.
std::int32_t scaledScore(double weight, double ceiling) {
  if (weight <= 0 || ceiling <= 0)
    return 1;
  const auto scaled = static_cast<std::int32_t>(std::lround(kMaximumScore * weight / ceiling));
  return std::clamp(scaled, std::int32_t{1}, kMaximumScore);
}

/// The steady clock in milliseconds.
std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Runs reading up to kAttempts times, so reading must overwrite or reset its results on each run.
// On success error is emptied, which lets a caller tell "not found" from "failed".
bool SearchableDatabase::read(std::string& error, const std::function<void()>& reading) {
  if (shardsDownUntil_ != nullptr && nowMilliseconds() < shardsDownUntil_->load()) {
    error = "a shard did not answer within " + std::to_string(shardTimeoutMilliseconds_) + " ms";
    return false;
  }
  for (int attempt = 1;; ++attempt) {
    // A writer has moved the index on: reopening reaches its new revision.
    // A shard's connection has failed: a new one may work (its server was
    // restarted). Anything else is not mended by trying again.
    bool reconnect = false;
    // The handlers run from narrow to broad: NetworkTimeoutError is a NetworkError, and both are
    // Xapian::Error. A broader one placed first would take the time-outs and retry them.
    try {
      reading();
      error.clear();
      return true;
    } catch (const Xapian::DatabaseModifiedError& modified) {
      error = modified.get_description();
    } catch (const Xapian::NetworkTimeoutError& late) {
      // A shard that does not answer in time would make every retry wait
      // as long again: the search fails now.
      error = late.get_description();
      // The mark is shared by all searchers. With a limit of 2000 ms, a time-out at 10000 makes
      // searches of this database fail at once until 12000.
      if (shardsDownUntil_ != nullptr)
        shardsDownUntil_->store(nowMilliseconds() + shardTimeoutMilliseconds_);
      return false;
    } catch (const Xapian::NetworkError& lost) {
      error = lost.get_description();
      reconnect = true;
    } catch (const Xapian::Error& failed) {
      error = failed.get_description();
      // Only an index the server keeps itself can be rebuilt, so errors from shards are not
      // reported as damage.
      if (ownIndex_ && damaged_)
        damaged_();
      return false;
    }
    if (attempt == kAttempts)
      return false;
    try {
      // After a lost connection a new handle is opened; a changed index needs only reopen(). If
      // this fails too, the remaining attempts are given up.
      if (reconnect)
        index_ = open_();
      else
        index_.reopen();
    } catch (const Xapian::Error& again) {
      error = again.get_description();
      return false;
    }
  }
}

SearchableDatabase::SearchableDatabase(std::string name, Xapian::Database index, Opener open,
                                       std::shared_ptr<const std::string> catalogue, TermStemmer& stemmer,
                                       bool ownIndex, FileBoundary boundary,
                                       std::atomic<std::int64_t>* shardsDownUntil, unsigned shardTimeoutMilliseconds)
    : name_(std::move(name)),
      index_(std::move(index)),
      open_(std::move(open)),
      catalogue_(std::move(catalogue)),
      stemmer_(stemmer),
      ownIndex_(ownIndex),
      boundary_(std::move(boundary)),
      shardsDownUntil_(shardsDownUntil),
      shardTimeoutMilliseconds_(shardTimeoutMilliseconds) {}

// The term only narrows the candidates: the id in the stored record decides. Records that do not
// decode are passed over, and the first match is returned.
std::optional<Xapian::docid> SearchableDatabase::lookUp(std::string_view id) {
  const std::string term = idTerm(id);
  for (auto it = index_.postlist_begin(term); it != index_.postlist_end(term); ++it) {
    const auto record = decodeRecord(index_.get_document(*it).get_data());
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
  orderTiesById(enquire, index_, ownIndex_);
  Xapian::Query query = questionQuery(stemmer_, question);
  Xapian::RSet relevant;
  for (const std::string& id : relevantIds)
    if (const auto docid = lookUp(id))
      relevant.add_document(*docid);
  // Relevant ids that are not found were dropped above; if none is left, the plain question is
  // searched. Otherwise feedbackTerms works on enquire with the plain question set, and the
  // widened query replaces it below.
  if (!relevant.empty()) {
    enquire.set_query(query);
    query = withFeedback(query, feedbackTerms(enquire, relevant));
  }
  std::vector<ScoredDocument> ranked;
  // A question that leaves no terms gives an empty list, which counts as a successful search.
  if (query.empty() || maximum == 0)
    return ranked;
  enquire.set_query(query);
  const Xapian::MSet matches =
      enquire.get_mset(0, static_cast<Xapian::doccount>(maximum), relevant.empty() ? nullptr : &relevant);
  // The highest weight the query could give any document, not the best weight found, so even the
  // first match may score below kMaximumScore.
  const double ceiling = matches.get_max_possible();
  for (auto it = matches.begin(); it != matches.end(); ++it)
    // The docid comes from this very revision: no need to check that it exists.
    if (auto record = decodeRecord(index_.get_document(*it, Xapian::DOC_ASSUME_VALID).get_data()))
      ranked.push_back({std::move(*record), scaledScore(it.get_weight(), ceiling)});
  return ranked;
}

std::optional<std::vector<ScoredDocument>> SearchableDatabase::search(std::string_view question,
                                                                      const std::vector<std::string>& relevantIds,
                                                                      std::size_t maximum, std::string& error) {
  std::vector<ScoredDocument> ranked;
  if (!read(error, [&] { ranked = rank(question, relevantIds, maximum); }))
    return std::nullopt;
  return ranked;
}

// Nothing is returned both for an unknown id and for a failed read; error is empty in the first
// case and set in the second.
std::optional<DocumentRecord> SearchableDatabase::find(std::string_view id, std::string& error) {
  std::optional<DocumentRecord> found;
  read(error, [&] {
    found.reset();
    if (const auto docid = lookUp(id))
      found = decodeRecord(index_.get_document(*docid).get_data());
  });
  return found;
}

const SearchableDatabase::OpenDocument* SearchableDatabase::openDocument(std::string_view id, std::string& error) {
  const auto now = std::chrono::steady_clock::now();
  // The open file is reused only for the same id, within kKeepOpen of its last use and while
  // unchanged. Each use restarts that period. The returned pointer holds until the next
  // openDocument() or reopen() that replaces or drops the document.
  if (opened_ && opened_->record.id == id && now - opened_->lastUsed < kKeepOpen && opened_->file.unchanged()) {
    opened_->lastUsed = now;
    return &*opened_;
  }
  opened_.reset();
  auto record = find(id, error);
  if (!record)
    return nullptr;
  RegularFile file(boundary_, record->path);
  opened_.emplace(OpenDocument{std::move(*record), std::move(file), now});
  return &*opened_;
}

void SearchableDatabase::reopen(std::shared_ptr<const std::string> catalogue) {
  // The held record came from the old index and may no longer match, so it is dropped before the
  // handle is replaced.
  opened_.reset();
  catalogue_ = std::move(catalogue);
  try {
    index_ = open_();  // afresh: a refresh may also mend a shard's lost connection
  } catch (const Xapian::Error&) {
    // The handle stays as it was; the next read reports what is wrong.
  }
}

Searcher::Searcher(const ServedDatabases& served, std::vector<Xapian::Database> indexes)
    : served_(served), generation_(served.generation()), stemmer_(std::make_unique<TermStemmer>()) {
  databases_.reserve(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    databases_.emplace_back(
        served.option(i).name, std::move(indexes[i]),
        [&served, i] { return openXapianDatabase(served.option(i), served.indexPath(i), served.shardTimeout()); }, served.catalogue(i),
        *stemmer_, served.option(i).xapianSpec.empty(), served.boundary(i),
        served.option(i).xapianSpec.empty() ? nullptr : &served.shardsDownUntil(i), served.shardTimeout());
  for (std::size_t i = 0; i < databases_.size(); ++i)
    databases_[i].onDamage([&served, i] { served.reportDamage(i); });
}

void Searcher::synchronise() {
  const std::uint64_t now = served_.generation();
  if (now == generation_)
    return;
  // Noted before the catalogues are fetched: a refresh that finishes in between changes the number
  // again, and the next call reopens once more.
  generation_ = now;
  for (std::size_t i = 0; i < databases_.size(); ++i)
    databases_[i].reopen(served_.catalogue(i));
}

// The pointer refers into databases_, so it is valid only as long as this searcher lives.
SearchableDatabase* Searcher::find(std::string_view name) {
  for (SearchableDatabase& database : databases_)
    if (database.name() == name)
      return &database;
  return nullptr;
}

SearchableDatabase* Searcher::first() { return databases_.empty() ? nullptr : &databases_.front(); }

}  // namespace ferret
