#pragma once
// Searching the served databases from one thread (see database.h for how
// searchers are opened and shared).
//
// A search ranks the documents for the question's terms (index_terms.h)
// with Xapian's BM25 weighting; the documents the client sent as relevant
// form Xapian's relevance set, which both weights the terms by how well
// they pick out those documents and gives the expand set whose best terms
// are added to the question (weighted_query.h). Scores are the weight
// scaled to 1..1000 against the most any document could weigh for the same
// query (Xapian's upper bound), so the best possible match scores 1000;
// equal weights are listed in id order (sortKey), also where the maximum
// cuts through them (tie_order.h).

#include <xapian.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/index/document_record.h"
#include "server/index/document_store.h"
#include "server/index/index_terms.h"

namespace ferret {

class ServedDatabases;

inline constexpr double kBm25K1 = 1.2;
inline constexpr double kBm25B = 0.75;
inline constexpr std::int32_t kMaximumScore = 1000;

/// A document that matched, with its score (1..1000).
struct ScoredDocument {
  DocumentRecord record;
  std::int32_t score;
};

/// One database as one searcher sees it.
class SearchableDatabase {
 public:
  /// Opens the database afresh (throws what Xapian throws).
  using Opener = std::function<Xapian::Database()>;

  /// ownIndex: index is the server's own index of a directory (not shards).
  SearchableDatabase(std::string name, Xapian::Database index, Opener open,
                     std::shared_ptr<const std::string> catalogue, TermStemmer& stemmer, bool ownIndex,
                     FileBoundary boundary = {}, std::atomic<std::int64_t>* shardsDownUntil = nullptr,
                     unsigned shardTimeoutMilliseconds = 0);

  const std::string& name() const { return name_; }
  /// Where the documents' files may be read from.
  const FileBoundary& boundary() const { return boundary_; }
  const std::string& catalogue() const { return *catalogue_; }

  /// The best documents for question, at most maximum of them, best first.
  /// relevantIds name documents marked relevant; ids that the database does
  /// not hold (the catalogue's included) are ignored. nullopt with error set
  /// when the index cannot be read.
  std::optional<std::vector<ScoredDocument>> search(std::string_view question,
                                                    const std::vector<std::string>& relevantIds, std::size_t maximum,
                                                    std::string& error);

  /// The record of document id (never the catalogue's); nullopt when there
  /// is none, with error set when the index cannot be read.
  std::optional<DocumentRecord> find(std::string_view id, std::string& error);

  /// A document opened for retrieval: its record and its file (which may
  /// not be open: then the retrieval fails).
  struct OpenDocument {
    DocumentRecord record;
    RegularFile file;
    std::chrono::steady_clock::time_point lastUsed;
  };

  /// The record and file of document id (never the catalogue's), or null
  /// when there is none, with error set when the index cannot be read. A
  /// client fetches a document in consecutive chunks: the last document
  /// opened is kept and used again while its file is unchanged and it was
  /// last used less than kKeepOpen ago, so a chunk costs no index lookup
  /// and no open. Valid until the next call.
  const OpenDocument* openDocument(std::string_view id, std::string& error);
  static constexpr std::chrono::milliseconds kKeepOpen{2000};

  /// Called when the server's own index fails to be read in a way that
  /// reopening does not mend (it is damaged): a rebuild is due.
  void onDamage(std::function<void()> damaged) { damaged_ = std::move(damaged); }

  /// Takes the state published by a refresh, with handles opened afresh.
  void reopen(std::shared_ptr<const std::string> catalogue);

 private:
  /// Runs reading; when the index has moved on, or a shard's connection has
  /// failed, opens it again and retries (kAttempts in all). false with error
  /// set when it cannot be read. A shard that timed out fails every search
  /// of the database at once for the next timeout's length, so that the
  /// searches queued behind it do not each wait as long again.
  bool read(std::string& error, const std::function<void()>& reading);

  std::optional<Xapian::docid> lookUp(std::string_view id);
  std::vector<ScoredDocument> rank(std::string_view question, const std::vector<std::string>& relevantIds,
                                   std::size_t maximum);

  std::string name_;
  Xapian::Database index_;
  Opener open_;
  std::shared_ptr<const std::string> catalogue_;
  TermStemmer& stemmer_;
  bool ownIndex_;
  FileBoundary boundary_;
  std::optional<OpenDocument> opened_;  // the last document retrieved
  std::function<void()> damaged_;
  std::atomic<std::int64_t>* shardsDownUntil_;  // shared by the searchers; null for own indexes
  unsigned shardTimeoutMilliseconds_;
};

/// Every served database, with handles of its own; for one thread at a time.
class Searcher {
 public:
  Searcher(const ServedDatabases& served, std::vector<Xapian::Database> indexes);

  /// Picks up a refresh of the served databases, if there was one.
  void synchronise();

  /// The database called name (exact comparison), or null.
  SearchableDatabase* find(std::string_view name);
  /// The first database served, or null when there is none.
  SearchableDatabase* first();

 private:
  const ServedDatabases& served_;
  std::uint64_t generation_;
  std::unique_ptr<TermStemmer> stemmer_;
  std::vector<SearchableDatabase> databases_;
};

}  // namespace ferret
