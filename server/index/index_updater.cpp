#include "server/index/index_updater.h"

#include <sys/stat.h>
#include <xapian.h>

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "server/index/catalogue_document.h"
#include "server/index/document_preparer.h"
#include "server/index/document_record.h"
#include "server/index/document_store.h"
#include "server/index/tie_order.h"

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

bool isHidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

/// The regular files under directory, sorted by path.
std::vector<FoundFile> listFiles(const fs::path& directory, std::error_code& failure) {
  std::vector<FoundFile> files;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, failure);
  if (failure)
    return files;
  for (const fs::recursive_directory_iterator end; it != end;) {
    std::error_code ignored;
    struct stat status {};
    if (isHidden(it->path())) {
      it.disable_recursion_pending();
    } else if (::stat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      files.push_back({it->path(), it->path().lexically_relative(directory).generic_string(), stampOf(status)});
    }
    it.increment(ignored);
    if (ignored)
      break;
  }
  std::sort(files.begin(), files.end(),
            [](const FoundFile& a, const FoundFile& b) { return sortKey(a.id) < sortKey(b.id); });
  return files;
}

/// What the index holds, by sort key.
std::unordered_map<std::string, IndexedEntry> indexedEntries(const Xapian::Database& index) {
  std::unordered_map<Xapian::docid, FileStamp> stamps;
  for (auto it = index.valuestream_begin(kStampSlot); it != index.valuestream_end(kStampSlot); ++it)
    stamps[it.get_docid()] = decodeStamp(*it).value_or(FileStamp{});
  std::unordered_map<std::string, IndexedEntry> entries;
  for (auto it = index.valuestream_begin(kSortKeySlot); it != index.valuestream_end(kSortKeySlot); ++it)
    entries[*it] = {it.get_docid(), stamps[it.get_docid()], false};
  return entries;
}

/// Opens the index, afresh when it was made for another directory or
/// format, or is damaged.
Xapian::WritableDatabase openIndex(const fs::path& indexPath, const std::string& directory, const LoadReport& report) {
  try {
    Xapian::WritableDatabase index(indexPath.string(), Xapian::DB_CREATE_OR_OPEN | Xapian::DB_RETRY_LOCK);
    if (index.get_doccount() == 0 ||
        (index.get_metadata(kFormatKey) == kFormat && index.get_metadata(kDirectoryKey) == directory))
      return index;
    index.close();
  } catch (const Xapian::DatabaseCorruptError& damaged) {
    if (report)
      report("index " + indexPath.string() + " is damaged, building it afresh: " + damaged.get_msg());
  } catch (const Xapian::DatabaseVersionError& old) {
    if (report)
      report("index " + indexPath.string() + " has another format, building it afresh: " + old.get_msg());
  }
  return Xapian::WritableDatabase(indexPath.string(), Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_RETRY_LOCK);
}

/// One update's changes to the index.
class Updater {
 public:
  Updater(Xapian::WritableDatabase& index, const LoadReport& report) : index_(index), report_(report) {}

  /// Notes in the index that an update is under way, before its first change.
  void markStarted() {
    if (!started_) {
      index_.set_metadata(kCompleteKey, "0");
      // Until the update has finished, the docids may be in any order.
      index_.set_metadata(kIdOrderKey, "0");
    }
    started_ = true;
  }

  /// Puts the prepared document of file in the index, in place of existing
  /// (null: it is new); a file that cannot be indexed loses its old document.
  void apply(const FoundFile& file, PreparedDocument prepared, IndexedEntry* existing) {
    if (!prepared.document) {
      report("skipped " + file.path.string() + ": " + prepared.why);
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

  void removeUnseen(const std::unordered_map<std::string, IndexedEntry>& entries) {
    for (const auto& [key, entry] : entries) {
      if (entry.seen)
        continue;
      markStarted();
      index_.delete_document(entry.docid);
      ++counts_.removed;
    }
  }

  void report(const std::string& line) const {
    if (report_)
      report_(line);
  }

  UpdateCounts& counts() { return counts_; }
  bool started() const { return started_; }

 private:
  Xapian::WritableDatabase& index_;
  const LoadReport& report_;
  UpdateCounts counts_;
  bool started_ = false;
};

}  // namespace

std::optional<UpdateCounts> updateIndex(std::string_view name, const fs::path& directory, const fs::path& indexPath,
                                        const LoadReport& report, const StopCheck& stop, std::string& error) {
  std::error_code failure;
  if (!fs::is_directory(directory, failure)) {
    error = "not a readable directory: " + directory.string();
    return std::nullopt;
  }
  const std::vector<FoundFile> files = listFiles(directory, failure);
  if (failure) {
    error = "cannot read " + directory.string() + ": " + failure.message();
    return std::nullopt;
  }
  fs::create_directories(indexPath.parent_path(), failure);
  try {
    Xapian::WritableDatabase index = openIndex(indexPath, directory.string(), report);
    auto entries = indexedEntries(index);
    // The new and changed files, in path order, with what they replace.
    std::vector<const FoundFile*> work;
    std::vector<IndexedEntry*> replaced;
    for (const FoundFile& file : files) {
      const auto existing = entries.find(sortKey(file.id));
      if (existing != entries.end()) {
        existing->second.seen = true;
        if (existing->second.stamp == file.stamp)
          continue;
      }
      work.push_back(&file);
      replaced.push_back(existing != entries.end() ? &existing->second : nullptr);
    }
    Updater updater(index, report);
    DocumentPreparer preparer(work, DocumentPreparer::threadsFor(work.size()));
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (stop && stop()) {
        updater.counts().stopped = true;
        break;
      }
      updater.apply(*work[i], preparer.next(), replaced[i]);
      if ((i + 1) % kProgressInterval == 0)
        updater.report(std::string(name) + ": " + std::to_string(i + 1) + " of " + std::to_string(work.size()) +
                       " files indexed");
    }
    if (!updater.counts().stopped)
      updater.removeUnseen(entries);
    const bool unfinished = index.get_metadata(kCompleteKey) != "1" || index.get_metadata(kCatalogueKey).empty() ||
                            index.get_metadata(kFormatKey) != kFormat ||
                            index.get_metadata(kDirectoryKey) != directory.string() ||
                            index.get_metadata(kIdOrderKey).empty();
    if (!updater.counts().stopped && (updater.started() || unfinished)) {
      index.commit();
      index.set_metadata(kCatalogueKey, buildCatalogue(name, recordsInIdOrder(index)));
      index.set_metadata(kFormatKey, kFormat);
      index.set_metadata(kDirectoryKey, directory.string());
      index.set_metadata(kIdOrderKey, docidsFollowIdOrder(index) ? "1" : "0");
      index.set_metadata(kCompleteKey, "1");
    }
    index.commit();
    updater.counts().documents = index.get_doccount();
    return updater.counts();
  } catch (const Xapian::Error& failed) {
    error = "index " + indexPath.string() + ": " + failed.get_description();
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
