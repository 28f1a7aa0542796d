/*
 * Brings a Xapian index in line with the files of a directory, rewriting only the documents whose
 * files differ. updateIndex walks the directory, loads the stamps the index holds and passes each
 * file to an Updater, which skips, adds or replaces its document; entries whose files were not
 * seen are then deleted. Files and entries are matched by the sort key of the id, which is the
 * path relative to the directory. The completion flag goes to 0 before the first document change
 * and to 1 only after the catalogue is rebuilt, so the next run can tell that an earlier one was
 * cut short.
 */
#include "server/index_updater.h"

#include <sys/stat.h>
#include <xapian.h>

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "server/catalogue_document.h"
#include "server/document_record.h"
#include "server/document_store.h"
#include "server/headline.h"
#include "server/index_terms.h"
#include "server/markup_text.h"
#include "server/type_by_extension.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

/// Raised when the way documents are indexed changes: older indexes are rebuilt.
constexpr const char* kFormat = "ferret-index-1 english-stems";
constexpr const char* kFormatKey = "ferret:format";
constexpr const char* kDirectoryKey = "ferret:directory";
/// "1" once an update has finished; "0" while one is under way.
constexpr const char* kCompleteKey = "ferret:complete";

/// A file found by the walk.
struct FoundFile {
  fs::path path;
  std::string id;
  FileStamp stamp;
};

/// What the index holds for one id.
struct IndexedEntry {
  Xapian::docid docid = 0;
  FileStamp stamp;
  bool seen = false;
};

// Looks at the last component alone; files below a hidden directory are kept out by listFiles,
// which does not descend into it.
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
      // Matters when the hidden entry is a directory; for a plain file there is nothing to descend
      // into.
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
  // The two value slots are separate streams, so the stamps are first gathered by docid and then
  // joined to the sort keys. A missing or undecodable stamp becomes a default one, and the entry
  // can still be matched, replaced or removed.
  std::unordered_map<Xapian::docid, FileStamp> stamps;
  for (auto it = index.valuestream_begin(kStampSlot); it != index.valuestream_end(kStampSlot); ++it)
    stamps[it.get_docid()] = decodeStamp(*it).value_or(FileStamp{});
  std::unordered_map<std::string, IndexedEntry> entries;
  for (auto it = index.valuestream_begin(kSortKeySlot); it != index.valuestream_end(kSortKeySlot); ++it)
    entries[*it] = {it.get_docid(), stamps[it.get_docid()], false};
  return entries;
}

/// The indexed bytes of an open file: its leading bytes, and the rest of
/// the indexed part when the kind is indexed.
std::string indexedText(const RegularFile& file, const DocumentKind& kind, std::string leading, std::int64_t size) {
  // A kind that is not indexed adds no text here, but its document can still be found by the terms
  // of its id.
  if (!kind.indexed)
    return {};
  // The cast relies on makeDocument having turned away negative sizes. With 250 bytes wanted and
  // 100 already in leading, 150 more are read from offset 100; if that read fails, the leading
  // bytes alone are indexed.
  const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size, kMaxIndexedBytes));
  if (leading.size() >= wanted) {
    leading.resize(wanted);
  } else if (const auto rest = file.read(leading.size(), wanted - leading.size())) {
    leading += *rest;
  }
  return kind.markup ? stripMarkup(leading) : leading;
}

/// The Xapian document for a file, or nullopt (with why) when it cannot be indexed.
std::optional<Xapian::Document> makeDocument(const FoundFile& found, TermStemmer& stemmer, std::string& why) {
  const RegularFile file(found.path);
  if (!file.open()) {
    why = "cannot be read";
    return std::nullopt;
  }
  // The stamp is taken from the opened file and not from the walk, whose stamp may be out of date
  // by now.
  DocumentRecord record{found.id, found.path.string(), file.stamp(), {}, {}};
  if (record.stamp.size < 0 || static_cast<std::uintmax_t>(record.stamp.size) > kMaxDocumentSize) {
    why = "too large";
    return std::nullopt;
  }
  const std::optional<std::string> leading = file.read(0, kLeadingBytes);
  if (!leading) {
    why = "cannot be read";
    return std::nullopt;
  }
  const DocumentKind kind = typeByExtension(found.id, *leading);
  record.type = kind.type;
  record.headline = extractHeadline(found.id, kind, *leading);
  TermCounts terms;
  stemmer.addTerms(found.id, terms);
  stemmer.addTerms(indexedText(file, kind, *leading, record.stamp.size), terms);

  Xapian::Document document;
  document.set_data(encodeRecord(record));
  // A boolean term identifies the document without adding to its length or its ranking weight.
  document.add_boolean_term(idTerm(found.id));
  // indexedEntries reads both slots back on the next run; a document without a sort key would be
  // neither matched nor removed.
  document.add_value(kSortKeySlot, sortKey(found.id));
  document.add_value(kStampSlot, encodeStamp(record.stamp));
  // Terms of 200 bytes or more are left out, because Xapian limits the length of a term and throws
  // on a longer one, which would end the whole update.
  for (const auto& [term, count] : terms)
    if (term.size() < 200)
      document.add_term(term, count);
  return document;
}

/// Opens the index, afresh when it was made for another directory or
/// format, or is damaged.
Xapian::WritableDatabase openIndex(const fs::path& indexPath, const std::string& directory, const LoadReport& report) {
  try {
    Xapian::WritableDatabase index(indexPath.string(), Xapian::DB_CREATE_OR_OPEN | Xapian::DB_RETRY_LOCK);
    // An index without documents is reused whatever its metadata says, since updateIndex writes
    // the right values at the end. Otherwise the directory must match too, because ids are
    // relative to it.
    if (index.get_doccount() == 0 ||
        (index.get_metadata(kFormatKey) == kFormat && index.get_metadata(kDirectoryKey) == directory))
      return index;
    // Gives up the write lock, which the overwriting open below has to take.
    index.close();
  } catch (const Xapian::DatabaseCorruptError& damaged) {
    if (report)
      report("index " + indexPath.string() + " is damaged, building it afresh: " + damaged.get_msg());
  } catch (const Xapian::DatabaseVersionError& old) {
    if (report)
      report("index " + indexPath.string() + " has another format, building it afresh: " + old.get_msg());
  }
  // Reached only after a mismatch or one of the two errors caught above. Other Xapian errors pass
  // up to updateIndex, and the existing index is not overwritten.
  return Xapian::WritableDatabase(indexPath.string(), Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_RETRY_LOCK);
}

// Carries out the changes of one run and counts them. It holds the index and the report callback
// by reference, so both must outlive it.
class Updater {
 public:
  Updater(std::string_view name, Xapian::WritableDatabase& index, const LoadReport& report)
      : name_(name), index_(index), report_(report) {}

  // Must come before each document change: Xapian may flush pending changes by itself, and the 0
  // then goes to disk with them. A run that changes nothing never touches the flag.
  void markStarted() {
    if (!started_)
      index_.set_metadata(kCompleteKey, "0");
    started_ = true;
  }

  void apply(const FoundFile& file, std::unordered_map<std::string, IndexedEntry>& entries) {
    const auto existing = entries.find(sortKey(file.id));
    if (existing != entries.end()) {
      existing->second.seen = true;
      // An equal stamp settles the matter without opening the file.
      if (existing->second.stamp == file.stamp)
        return;
    }
    std::string why;
    auto document = makeDocument(file, stemmer_, why);
    // Clearing seen hands the old document to removeUnseen, so in a run that is not stopped such a
    // file counts as both skipped and removed.
    if (!document) {
      report("skipped " + file.path.string() + ": " + why);
      ++counts_.skipped;
      if (existing != entries.end())
        existing->second.seen = false;  // its old document goes
      return;
    }
    markStarted();
    if (existing != entries.end()) {
      // Keeping the docid replaces the old document in place, so the id does not end up with two.
      index_.replace_document(existing->second.docid, *document);
      ++counts_.changed;
    } else {
      index_.add_document(*document);
      ++counts_.added;
    }
  }

  // Valid only once every listed file has been applied; before that, an unseen entry may just not
  // have been reached. That is why a stopped run does not call it.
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
  std::string name_;
  Xapian::WritableDatabase& index_;
  const LoadReport& report_;
  TermStemmer stemmer_;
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
  // The result is not tested here: if the directory is missing, opening the index throws and the
  // catch below reports it.
  fs::create_directories(indexPath.parent_path(), failure);
  try {
    Xapian::WritableDatabase index = openIndex(indexPath, directory.string(), report);
    auto entries = indexedEntries(index);
    Updater updater(name, index, report);
    std::size_t done = 0;
    for (const FoundFile& file : files) {
      // Asked between files, so a document once begun is finished. If anything was changed before
      // the stop, the flag stays 0 and the next run rebuilds the catalogue.
      if (stop && stop()) {
        updater.counts().stopped = true;
        break;
      }
      updater.apply(file, entries);
      if (++done % kProgressInterval == 0)
        updater.report(std::string(name) + ": " + std::to_string(done) + " of " + std::to_string(files.size()) +
                       " files checked, " +
                       std::to_string(updater.counts().added + updater.counts().changed) + " indexed");
    }
    if (!updater.counts().stopped)
      updater.removeUnseen(entries);
    // Catches work left over from an earlier run. If that run added 3 files and was then stopped,
    // this one may find no file to change, yet the catalogue still has to be built. A new index
    // has no metadata and counts as unfinished too.
    const bool unfinished = index.get_metadata(kCompleteKey) != "1" || index.get_metadata(kCatalogueKey).empty() ||
                            index.get_metadata(kFormatKey) != kFormat ||
                            index.get_metadata(kDirectoryKey) != directory.string();
    if (!updater.counts().stopped && (updater.started() || unfinished)) {
      // Commits the documents before the catalogue is built from them. The 1 is set last and
      // reaches the disk with the catalogue in the commit below.
      index.commit();
      index.set_metadata(kCatalogueKey, buildCatalogue(name, recordsInIdOrder(index)));
      index.set_metadata(kFormatKey, kFormat);
      index.set_metadata(kDirectoryKey, directory.string());
      index.set_metadata(kCompleteKey, "1");
    }
    // Also runs after a stop, so the documents done so far are kept and their unchanged files are
    // skipped next time.
    index.commit();
    updater.counts().documents = index.get_doccount();
    return updater.counts();
  } catch (const Xapian::Error& failed) {
    error = "index " + indexPath.string() + ": " + failed.get_description();
    return std::nullopt;
  }
}

// With 12 documents of which 2 are new, the counts read "12 documents (2 added, 0 changed, 0
// removed)"; skipped files are mentioned only when there are some.
std::string describeUpdate(std::string_view name, const UpdateCounts& counts) {
  return "database " + std::string(name) + ": " + std::to_string(counts.documents) + " documents (" +
         std::to_string(counts.added) + " added, " + std::to_string(counts.changed) + " changed, " +
         std::to_string(counts.removed) + " removed" +
         (counts.skipped > 0 ? ", " + std::to_string(counts.skipped) + " skipped" : std::string()) + ")" +
         (counts.stopped ? ", stopped early" : "");
}

}  // namespace ferret
