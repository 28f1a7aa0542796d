/*
 * Keeps one entry per served database: it brings the entry's index up to date, reads a catalogue
 * from it and publishes that for searchers on other threads. Start-up goes through update(), which
 * stops at the first failure; later runs go through refresh(), which carries on with the remaining
 * databases and rebuilds an index that was reported damaged. Both raise generation_ after the
 * catalogues are stored, and searchers watch that number to know when to reopen. mutex_ guards
 * just the catalogue pointers, so slow index work does not hold up requests.
 */
#include "server/answer/database.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <charconv>

#include "server/index/catalogue_document.h"
#include "server/answer/database_search.h"
#include "server/index/index_location.h"
#include "server/index/index_lock.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

// A shard without the tcp: prefix is opened as a path. The last colon parts host from port:
// tcp:db1:7000 gives host db1 and port 7000. An address with no host, or with a port outside 1 to
// 65535, throws before a connection is tried.
Xapian::Database openShard(std::string_view shard, unsigned timeoutMilliseconds) {
  constexpr std::string_view kTcp = "tcp:";
  if (shard.substr(0, kTcp.size()) != kTcp)
    return Xapian::Database(std::string(shard));
  const std::string_view address = shard.substr(kTcp.size());
  const std::size_t colon = address.rfind(':');
  unsigned port = 0;
  if (colon == std::string_view::npos || colon == 0 ||
      std::from_chars(address.data() + colon + 1, address.data() + address.size(), port).ec != std::errc() ||
      port == 0 || port > 65535)
    throw Xapian::InvalidArgumentError("bad shard address: " + std::string(shard));
  return Xapian::Remote::open(std::string(address.substr(0, colon)), port, timeoutMilliseconds,
                              timeoutMilliseconds);
}

}  // namespace

Xapian::Database openXapianDatabase(const DatabaseOption& option, const fs::path& indexPath,
                                    unsigned timeoutMilliseconds) {
  if (option.xapianSpec.empty())
    return Xapian::Database(indexPath.string());
  Xapian::Database combined;
  std::string_view rest = option.xapianSpec;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view shard = rest.substr(0, comma);
    if (!shard.empty())
      combined.add_database(openShard(shard, timeoutMilliseconds));
    // A last shard has no comma after it, and the empty rest then ends the loop. Empty pieces are
    // skipped, so "a,,b" combines just a and b.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return combined;
}

ServedDatabases::ServedDatabases(std::vector<DatabaseOption> options, fs::path indexDirectory,
                                 bool allowOutsideLinks)
    : indexDirectory_(std::move(indexDirectory)), allowOutsideLinks_(allowOutsideLinks) {
  for (DatabaseOption& option : options) {
    auto entry = std::make_unique<Entry>();
    if (option.xapianSpec.empty()) {
      std::error_code ignored;
      const fs::path absolute = fs::absolute(option.directory, ignored);
      // fs::absolute yields an empty path when it fails; the directory then stays as it was given.
      if (!absolute.empty())
        option.directory = absolute.lexically_normal();
      if (option.directory.has_parent_path() && !option.directory.has_filename())
        option.directory = option.directory.parent_path();  // "dir/" and "dir" are one directory
      // The path is derived from the directory, so this has to follow the normalising above;
      // otherwise two spellings of one directory could lead to two indexes.
      entry->indexPath = indexPathFor(indexDirectory_, option.name, option.directory);
      entry->boundary = boundaryOf(option.directory, allowOutsideLinks_);
    }
    entry->option = std::move(option);
    // A catalogue without records, so that catalogue() has a text to hand out before the first
    // publish.
    entry->catalogue = std::make_shared<const std::string>(buildCatalogue(entry->option.name, {}));
    databases_.push_back(std::move(entry));
  }
}

ServedDatabases::~ServedDatabases() = default;

bool ServedDatabases::updateOne(Entry& entry, const LoadReport& report, const StopCheck& stop, std::string& error) {
  return updateIndex(entry, report, stop, error) && publishOne(entry, error);
}

// Opens the database and builds its catalogue without the lock, which is taken only to exchange
// the pointer. A reader that already holds the old catalogue keeps it alive through its
// shared_ptr. If Xapian throws, the catalogue published before stays in place.
bool ServedDatabases::publishOne(Entry& entry, std::string& error) {
  const DatabaseOption& option = entry.option;
  try {
    const Xapian::Database index = openXapianDatabase(option, entry.indexPath, shardTimeoutMilliseconds_);
    std::string catalogue = option.xapianSpec.empty() ? index.get_metadata(kCatalogueKey)
                                                      : buildCatalogue(option.name, recordsInIdOrder(index));
    // Xapian returns an empty string for metadata that was never set; a catalogue without records
    // is published then.
    if (catalogue.empty())
      catalogue = buildCatalogue(option.name, {});
    auto published = std::make_shared<const std::string>(std::move(catalogue));
    const std::lock_guard lock(mutex_);
    entry.catalogue = std::move(published);
  } catch (const Xapian::Error& failed) {
    error = failed.get_description();
    return false;
  }
  return true;
}

bool ServedDatabases::updateIndex(const Entry& entry, const LoadReport& report, const StopCheck& stop,
                                  std::string& error) const {
  const DatabaseOption& option = entry.option;
  if (!option.xapianSpec.empty())
    return true;  // shards are kept where they live
  const IndexTask task{option.name, option.directory, entry.indexPath, allowOutsideLinks_, kProgressInterval};
  // No counts means failure, with the reason in error. A run that was stopped still has counts, so
  // it passes as success.
  const auto counts = ferret::updateIndex(task, report, stop, error);
  if (!counts)
    return false;
  if (report)
    report(describeUpdate(option.name, *counts) + ", from " + option.directory.string() + ", index " +
           entry.indexPath.string());
  return true;
}

bool ServedDatabases::updateIndexes(const LoadReport& report, const StopCheck& stop, std::string& error) {
  for (const auto& entry : databases_) {
    if (stop && stop())
      return true;
    std::string why;
    if (!updateIndex(*entry, report, stop, why)) {
      error = "database " + entry->option.name + ": " + why;
      return false;
    }
  }
  return true;
}

bool ServedDatabases::update(const LoadReport& report, const StopCheck& stop, std::string& error) {
  if (!updateIndexes(report, stop, error))
    return false;
  // updateIndexes() also returns true when it was stopped, and some indexes may not exist yet.
  // Asking stop again keeps publish() from failing on those.
  return (stop && stop()) || publish(error);
}

bool ServedDatabases::publish(std::string& error) {
  for (const auto& entry : databases_) {
    std::string why;
    if (!publishOne(*entry, why)) {
      error = "database " + entry->option.name + ": " + why;
      return false;
    }
  }
  // Raised once every catalogue is stored. If it were raised first, a searcher could note the new
  // number, take an old catalogue and not look again until the next change.
  generation_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

void ServedDatabases::reportDamage(std::size_t index) const {
  // Several searchers may meet the same damage. The exchange lets only the one that turns the flag
  // from false to true call the listener, until a refresh clears the flag.
  if (!databases_[index]->damaged.exchange(true) && damageListener_)
    damageListener_();
}

bool ServedDatabases::rebuildBeside(const Entry& entry, const LoadReport& report, const StopCheck& stop,
                                    std::string& error) const {
  fs::path fresh = entry.indexPath;
  fresh += ".rebuild";
  std::error_code ignored;
  fs::remove_all(fresh, ignored);  // what an earlier rebuild left
  if (report)
    report("index " + entry.indexPath.string() + " is damaged: building it afresh beside it, serving it meanwhile");
  const IndexTask task{entry.option.name, entry.option.directory, fresh, allowOutsideLinks_, kProgressInterval};
  const auto counts = ferret::updateIndex(task, report, stop, error);
  // A stopped build is incomplete and is thrown away, leaving the live index in use. It returns
  // true because nothing failed; without counts the result is false and error is set.
  if (!counts || counts->stopped) {
    fs::remove_all(fresh, ignored);
    return counts.has_value();
  }
  {
    const IndexLock live(entry.indexPath, report, stop);
    // RENAME_EXCHANGE swaps the two directories in one atomic step, so the live path names an
    // index throughout. Afterwards fresh names the old one, which is why the same path is removed
    // on success and on failure.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, entry.indexPath.c_str(), RENAME_EXCHANGE) != 0) {
      error = "cannot put the rebuilt index in place: " + std::string(std::strerror(errno));
      fs::remove_all(fresh, ignored);
      return false;
    }
  }
  fs::remove_all(fresh, ignored);  // the damaged one, now
  fs::remove(lockPathFor(fresh), ignored);
  if (report)
    report(describeUpdate(entry.option.name, *counts) + ", rebuilt and swapped in, index " +
           entry.indexPath.string());
  return true;
}

bool ServedDatabases::refresh(const LoadReport& report, const StopCheck& stop) {
  bool updated = true;
  for (const auto& entry : databases_) {
    if (stop && stop())
      break;
    std::string why;
    // The flag is cleared before the work begins, so damage reported while the rebuild runs stays
    // noted for the next refresh.
    const bool rebuilt = entry->damaged.exchange(false);
    // Publishing is tried only after the index work succeeded. A failure is reported and the loop
    // goes on, so one bad database does not keep the others from being updated.
    if (rebuilt ? !(rebuildBeside(*entry, report, stop, why) && publishOne(*entry, why))
                : !updateOne(*entry, report, stop, why)) {
      updated = false;
      if (report)
        report("database " + entry->option.name + ": not updated: " + why);
    }
  }
  // Raised even after a failure or an early stop, because some databases may have changed and
  // searchers must reopen to see them.
  generation_.fetch_add(1, std::memory_order_acq_rel);
  return updated;
}

void ServedDatabases::prune(const LoadReport& report) const {
  std::error_code failure;
  fs::directory_iterator it(indexDirectory_, failure);
  if (failure)
    return;
  for (const fs::directory_iterator end; it != end; it.increment(failure)) {
    if (failure)
      break;
    const fs::path path = it->path();
    if (!looksLikeIndexName(path.filename().string()) || !it->is_directory(failure))
      continue;
    if (std::any_of(databases_.begin(), databases_.end(), [&](const auto& entry) { return entry->indexPath == path; }))
      continue;
    // tryTake reports through held() whether it got the lock. An index whose lock is not obtained
    // is kept, with the reason reported, and the loop moves on.
    const IndexLock lock = IndexLock::tryTake(path);
    if (!lock.held()) {
      if (report)
        report("index " + path.string() + " kept: " + lock.why());
      continue;
    }
    std::error_code removal;
    fs::remove_all(path, removal);
    if (report)
      report(removal ? "index " + path.string() + " (of no database served here) not removed: " + removal.message()
                     : "removed the index " + path.string() + " (of no database served here)");
    // The lock file goes only once the directory is gone; an index that could not be removed keeps
    // its lock file.
    if (!removal)
      fs::remove(lockPathFor(path), removal);
  }
}

// All or nothing: one database that cannot be opened yields null. The handles are collected in the
// order of databases_, because Searcher matches them to options and catalogues by position.
std::unique_ptr<Searcher> ServedDatabases::openSearcher(std::string& error) const {
  std::vector<Xapian::Database> indexes;
  for (const auto& entry : databases_) {
    try {
      indexes.push_back(openXapianDatabase(entry->option, entry->indexPath, shardTimeoutMilliseconds_));
    } catch (const Xapian::Error& failed) {
      error = "database " + entry->option.name + ": " + failed.get_description();
      return nullptr;
    }
  }
  return std::make_unique<Searcher>(*this, std::move(indexes));
}

std::shared_ptr<const std::string> ServedDatabases::catalogue(std::size_t index) const {
  const std::lock_guard lock(mutex_);
  return databases_[index]->catalogue;
}

}  // namespace ferret
