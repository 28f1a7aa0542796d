#include "server/index/index_updater.h"

#include <unistd.h>
#include <xapian.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "server/index/catalogue_document.h"
#include "server/index/document_preparer.h"
#include "server/index/document_record.h"
#include "server/index/file_walk.h"
#include "server/index/index_lock.h"
#include "server/index/tie_order.h"
#include "server/index/visible_name.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

/// Raised when the way documents are indexed changes: older indexes are rebuilt.
constexpr const char* kFormat = "ferret-index-1 english-stems";
constexpr const char* kFormatKey = "ferret:format";
constexpr const char* kDirectoryKey = "ferret:directory";
/// "1" once an update has finished; "0" while one is under way.
constexpr const char* kCompleteKey = "ferret:complete";

/// What the index holds for one id.
struct IndexedEntry {
  Xapian::docid docid = 0;
  FileStamp stamp;
  bool seen = false;
};

using IndexedEntries = std::unordered_map<std::string, IndexedEntry>;

/// A file to index, with what it replaces (null: it is new).
struct WorkItem {
  const FoundFile* file;
  IndexedEntry* replaced;
};

void say(const LoadReport& report, const std::string& line) {
  if (report)
    report(line);
}

/// What the index holds, by sort key.
IndexedEntries indexedEntries(const Xapian::Database& index) {
  std::unordered_map<Xapian::docid, FileStamp> stamps;
  for (auto it = index.valuestream_begin(kStampSlot); it != index.valuestream_end(kStampSlot); ++it)
    stamps[it.get_docid()] = decodeStamp(*it).value_or(FileStamp{});
  IndexedEntries entries;
  for (auto it = index.valuestream_begin(kSortKeySlot); it != index.valuestream_end(kSortKeySlot); ++it)
    entries[*it] = {it.get_docid(), stamps[it.get_docid()], false};
  return entries;
}

/// Reads enough of the index to trust it: its entries, which must be one
/// per document, and the terms of its first and last documents.
IndexedEntries checkedEntries(const Xapian::Database& index) {
  IndexedEntries entries = indexedEntries(index);
  if (entries.size() != index.get_doccount())
    throw Xapian::DatabaseCorruptError("it counts " + std::to_string(index.get_doccount()) + " documents but lists " +
                                       std::to_string(entries.size()));
  if (index.get_doccount() > 0)
    for (const Xapian::docid docid : {Xapian::docid{1}, index.get_lastdocid()})
      for (auto term = index.termlist_begin(docid); term != index.termlist_end(docid); ++term)
        [[maybe_unused]] const auto frequency = term.get_termfreq();
  return entries;
}

/// The index opened for the update with what it holds; afresh (and empty)
/// when it was made for another directory or format, or cannot be read.
Xapian::WritableDatabase openIndex(const IndexTask& task, const LoadReport& report, IndexedEntries& entries,
                                   bool& rebuilt) {
  const std::string where = "index " + task.indexPath.string();
  try {
    Xapian::WritableDatabase index(task.indexPath.string(), Xapian::DB_CREATE_OR_OPEN | Xapian::DB_RETRY_LOCK);
    // Every update writes the format before its first document: documents
    // without it mean a table has been lost.
    if (index.get_lastdocid() > 0 && index.get_metadata(kFormatKey).empty())
      throw Xapian::DatabaseCorruptError("documents without the index's format");
    if (index.get_doccount() == 0 || (index.get_metadata(kFormatKey) == kFormat &&
                                      index.get_metadata(kDirectoryKey) == task.directory.string())) {
      entries = checkedEntries(index);
      return index;
    }
    index.close();
    say(report, where + " was made for another directory or format, building it afresh");
  } catch (const Xapian::DatabaseLockError&) {
    throw;  // another writer: not a damage
  } catch (const Xapian::Error& failed) {
    say(report, where + " is damaged, building it afresh: " + failed.get_description());
  }
  rebuilt = true;
  entries.clear();
  return Xapian::WritableDatabase(task.indexPath.string(), Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_RETRY_LOCK);
}

/// The parent of the index made and writable; false with error set.
bool prepareIndexParent(const fs::path& indexPath, std::string& error) {
  const fs::path parent = indexPath.parent_path();
  std::error_code failure;
  fs::create_directories(parent, failure);
  if (failure) {
    error = "cannot make the index directory " + parent.string() + ": " + failure.message();
    return false;
  }
  if (::access(parent.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in the index directory " + parent.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

/// The new and changed files, in path order, with what they replace; marks
/// every entry whose file was found.
std::vector<WorkItem> plannedWork(const std::vector<FoundFile>& files, IndexedEntries& entries) {
  std::vector<WorkItem> work;
  for (const FoundFile& file : files) {
    const auto existing = entries.find(sortKey(file.id));
    if (existing != entries.end()) {
      existing->second.seen = true;
      if (existing->second.stamp == file.stamp)
        continue;
    }
    work.push_back({&file, existing != entries.end() ? &existing->second : nullptr});
  }
  return work;
}

/// One update's changes to the index.
class Updater {
 public:
  Updater(Xapian::WritableDatabase& index, const IndexTask& task, const LoadReport& report)
      : index_(index), task_(task), report_(report) {}

  /// Indexes the work in order, committing every commitInterval files.
  void apply(const std::vector<WorkItem>& work, const FileBoundary& boundary, const StopCheck& stop) {
    std::vector<const FoundFile*> files;
    files.reserve(work.size());
    for (const WorkItem& item : work)
      files.push_back(item.file);
    DocumentPreparer preparer(boundary, std::move(files), DocumentPreparer::threadsFor(work.size()));
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (stop && stop()) {
        counts_.stopped = true;
        return;
      }
      applyOne(*work[i].file, preparer.next(), work[i].replaced);
      if ((i + 1) % task_.commitInterval == 0)
        index_.commit();  // an interruption from here on keeps these
      if ((i + 1) % kProgressInterval == 0)
        say(report_, task_.name + ": " + std::to_string(i + 1) + " of " + std::to_string(work.size()) +
                         " files indexed");
    }
  }

  /// Deletes the documents whose files the walk saw gone.
  void removeGone(const IndexedEntries& entries, const WalkResult& walk) {
    for (const auto& [key, entry] : entries) {
      if (entry.seen || (!walk.kept.empty() && walk.keeps(idOf(entry.docid))))
        continue;
      markStarted();
      index_.delete_document(entry.docid);
      ++counts_.removed;
    }
  }

  /// Stores the catalogue and the final metadata when the update changed
  /// anything or an earlier one was interrupted, and commits.
  void finish() {
    const bool unfinished = index_.get_metadata(kCompleteKey) != "1" || index_.get_metadata(kCatalogueKey).empty() ||
                            index_.get_metadata(kFormatKey) != kFormat ||
                            index_.get_metadata(kDirectoryKey) != task_.directory.string() ||
                            index_.get_metadata(kIdOrderKey).empty();
    if (!counts_.stopped && (started_ || unfinished)) {
      index_.commit();
      index_.set_metadata(kCatalogueKey, buildCatalogue(task_.name, recordsInIdOrder(index_)));
      writeIdentity();
      index_.set_metadata(kIdOrderKey, docidsFollowIdOrder(index_) ? "1" : "0");
      index_.set_metadata(kCompleteKey, "1");
    }
    index_.commit();
    counts_.documents = index_.get_doccount();
  }

  UpdateCounts& counts() { return counts_; }

 private:
  /// Notes in the index that an update is under way, before its first
  /// change, and what the index is for, so that an interrupted one is taken up.
  void markStarted() {
    if (!started_) {
      writeIdentity();
      index_.set_metadata(kCompleteKey, "0");
      // Until the update has finished, the docids may be in any order.
      index_.set_metadata(kIdOrderKey, "0");
    }
    started_ = true;
  }

  void writeIdentity() {
    index_.set_metadata(kFormatKey, kFormat);
    index_.set_metadata(kDirectoryKey, task_.directory.string());
  }

  /// Puts the prepared document of file in the index, in place of existing
  /// (null: it is new); a file that cannot be indexed loses its old document.
  void applyOne(const FoundFile& file, PreparedDocument prepared, IndexedEntry* existing) {
    if (!prepared.document) {
      say(report_, "skipped " + visibleName(file.path.string()) + ": " + prepared.why);
      ++counts_.skipped;
      if (existing != nullptr)
        existing->seen = false;
      return;
    }
    markStarted();
    if (existing != nullptr) {
      index_.replace_document(existing->docid, *prepared.document);
      ++counts_.changed;
    } else {
      index_.add_document(*prepared.document);
      ++counts_.added;
    }
  }

  std::string idOf(Xapian::docid docid) const {
    const auto record = decodeRecord(index_.get_document(docid).get_data());
    return record ? record->id : std::string();
  }

  Xapian::WritableDatabase& index_;
  const IndexTask& task_;
  const LoadReport& report_;
  UpdateCounts counts_;
  bool started_ = false;
};

}  // namespace

std::optional<UpdateCounts> updateIndex(const IndexTask& task, const LoadReport& report, const StopCheck& stop,
                                        std::string& error) {
  std::error_code failure;
  if (!fs::is_directory(task.directory, failure)) {
    error = "not a readable directory: " + task.directory.string();
    return std::nullopt;
  }
  const FileBoundary boundary = boundaryOf(task.directory, task.allowOutsideLinks);
  const WalkResult walk = walkDirectory(boundary, report);
  if (!walk.failure.empty()) {
    error = "cannot read " + task.directory.string() + ": " + walk.failure;
    return std::nullopt;
  }
  if (!prepareIndexParent(task.indexPath, error))
    return std::nullopt;
  const IndexLock lock(task.indexPath, report, stop);
  if (!lock.held()) {
    if (stop && stop())
      return UpdateCounts{.stopped = true};
    error = lock.why();
    return std::nullopt;
  }
  try {
    IndexedEntries entries;
    bool rebuilt = false;
    Xapian::WritableDatabase index = openIndex(task, report, entries, rebuilt);
    const std::vector<WorkItem> work = plannedWork(walk.files, entries);
    Updater updater(index, task, report);
    updater.counts().rebuilt = rebuilt;
    updater.apply(work, boundary, stop);
    if (!updater.counts().stopped)
      updater.removeGone(entries, walk);
    updater.finish();
    return updater.counts();
  } catch (const Xapian::Error& failed) {
    error = "index " + task.indexPath.string() + ": " + failed.get_description();
    return std::nullopt;
  }
}

std::string describeUpdate(std::string_view name, const UpdateCounts& counts) {
  return "database " + std::string(name) + ": " + std::to_string(counts.documents) + " documents (" +
         std::to_string(counts.added) + " added, " + std::to_string(counts.changed) + " changed, " +
         std::to_string(counts.removed) + " removed" +
         (counts.skipped > 0 ? ", " + std::to_string(counts.skipped) + " skipped" : std::string()) + ")" +
         (counts.stopped ? ", stopped early" : "");
}

}  // namespace ferret
