#pragma once
// The databases a server serves, and the searchers that answer on them.
//
// A database is either a directory (--database NAME=DIR), whose Xapian
// index the server keeps under the index directory and brings up to date
// itself (index_updater.h), or a set of Xapian shards that others keep
// (--database NAME=xapian:SPEC), searched as one and never written.
//
// SPEC is a comma-separated list of shards, each one of
//   tcp:HOST:PORT   a database served by xapian-tcpsrv
//   PATH            a Xapian database directory, or a stub database file
//                   (which may itself list local and remote shards)
// A document's id must be unique over the shards of a database.
//
// Threads. ServedDatabases is made and updated on one thread, and refreshed
// on one thread at a time (the loop's, or BackgroundRefresh's). Every thread that answers requests opens its own Searcher
// with openSearcher(): a searcher owns its Xapian handles and its stemmer
// and shares nothing mutable with other searchers, so searchers answer in
// parallel. The only thing they share is the published state of each
// database (its catalogue and a generation number), read under a lock by
// Searcher::synchronise(), which RequestHandler::handle() calls before
// every request: after a refresh each searcher reopens its handles and takes
// the new catalogue at its next request. The ServedDatabases must outlive
// every searcher opened from it.
//
//   ServedDatabases databases(options.databases, indexDirectory);
//   databases.update(report, stopRequested, error);      // at start-up
//   auto searcher = databases.openSearcher(error);       // one per thread
//   RequestHandler handler(*searcher);                   // on that thread
//   handler.handle(body, limits, refuseInit);
//   databases.refresh(report);                           // after SIGHUP (BackgroundRefresh)

#include <xapian.h>

#include <atomic>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/index/index_updater.h"
#include "server/server_options.h"

namespace ferret {

class Searcher;

/// The served databases and what their searchers share.
class ServedDatabases {
 public:
  /// allowOutsideLinks: serve symbolic links that lead out of a directory.
  ServedDatabases(std::vector<DatabaseOption> options, std::filesystem::path indexDirectory,
                  bool allowOutsideLinks = false);
  ~ServedDatabases();
  ServedDatabases(const ServedDatabases&) = delete;
  ServedDatabases& operator=(const ServedDatabases&) = delete;

  /// Brings the index of every directory database up to date (building it
  /// the first time), opens every database and publishes its catalogue.
  /// false with error set when a database cannot be made or opened; true
  /// also when stop ended it early (then not every database is ready).
  bool update(const LoadReport& report, const StopCheck& stop, std::string& error);

  /// Only brings the index of every directory database up to date (for
  /// --index-only: the shards are not opened). false with error set when
  /// one cannot be made.
  bool updateIndexes(const LoadReport& report, const StopCheck& stop, std::string& error);

  /// Opens every database (indexes and shards) and publishes its
  /// catalogue. false with error set when one cannot be opened.
  bool publish(std::string& error);

  /// Brings every database up to date again while serving (after SIGHUP).
  /// A database whose update fails stays served as it was; the failure is
  /// reported. Safe beside searchers on other threads (background_refresh.h
  /// runs it on a thread of its own); stop cuts it short. false when an
  /// update failed.
  bool refresh(const LoadReport& report, const StopCheck& stop = {});

  /// Removes the indexes in the index directory that belong to no database
  /// served here (and are not being updated by another process), with a
  /// line for each. Only names this server makes (NAME-HASH) are touched.
  void prune(const LoadReport& report) const;

  /// A searcher with its own handles on every database, or null with error
  /// set when one cannot be opened (a shard's server is down, say).
  std::unique_ptr<Searcher> openSearcher(std::string& error) const;

  std::size_t size() const { return databases_.size(); }
  const DatabaseOption& option(std::size_t index) const { return databases_[index]->option; }
  /// Where the index of a directory database lives (empty for shards).
  const std::filesystem::path& indexPath(std::size_t index) const { return databases_[index]->indexPath; }
  /// Where the files of a database may be read from.
  const FileBoundary& boundary(std::size_t index) const { return databases_[index]->boundary; }

  /// Until when (steady clock, milliseconds) the shards of a database count
  /// as not answering, after one timed out: searches fail at once until then.
  std::atomic<std::int64_t>& shardsDownUntil(std::size_t index) const { return databases_[index]->shardsDownUntil; }

  /// Notes that the index of a database was found damaged while serving:
  /// the next refresh builds it afresh beside the live one, which goes on
  /// being served, and swaps the new one in when it is done. listener (set
  /// before serving; BackgroundRefresh::request, say) is told at once.
  void reportDamage(std::size_t index) const;
  void setDamageListener(std::function<void()> listener) { damageListener_ = std::move(listener); }

  /// How long a remote shard may take to connect or to answer.
  void setShardTimeout(unsigned milliseconds) { shardTimeoutMilliseconds_ = milliseconds; }
  unsigned shardTimeout() const { return shardTimeoutMilliseconds_; }

  /// Raised by every refresh; a searcher that saw another reopens.
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  /// The published catalogue of a database.
  std::shared_ptr<const std::string> catalogue(std::size_t index) const;

 private:
  struct Entry {
    DatabaseOption option;
    std::filesystem::path indexPath;
    FileBoundary boundary;
    mutable std::atomic<std::int64_t> shardsDownUntil{0};
    mutable std::atomic<bool> damaged{false};
    std::shared_ptr<const std::string> catalogue;  // guarded by mutex_
  };

  bool updateOne(Entry& entry, const LoadReport& report, const StopCheck& stop, std::string& error);
  bool publishOne(Entry& entry, std::string& error);
  bool rebuildBeside(const Entry& entry, const LoadReport& report, const StopCheck& stop, std::string& error) const;
  bool updateIndex(const Entry& entry, const LoadReport& report, const StopCheck& stop, std::string& error) const;

  std::vector<std::unique_ptr<Entry>> databases_;
  std::filesystem::path indexDirectory_;
  bool allowOutsideLinks_;
  unsigned shardTimeoutMilliseconds_ = kDefaultShardTimeoutMilliseconds;
  std::function<void()> damageListener_;
  mutable std::mutex mutex_;
  std::atomic<std::uint64_t> generation_{0};
};

/// Opens the Xapian database of a served database (its index, or its
/// shards). Throws what Xapian throws.
/// A remote shard that takes longer than timeoutMilliseconds to connect or
/// to answer fails with Xapian::NetworkTimeoutError.
Xapian::Database openXapianDatabase(const DatabaseOption& option, const std::filesystem::path& indexPath,
                                    unsigned timeoutMilliseconds = kDefaultShardTimeoutMilliseconds);

}  // namespace ferret
