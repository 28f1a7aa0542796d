#pragma once
// Turning files into the documents the index holds (document_record.h),
// for an update. Reading, cutting into words and stemming are most of an
// update's work and need nothing shared, so a DocumentPreparer does them on
// a few worker threads, ahead of the one thread that writes the index, which
// takes the documents in the order of the files. At most kPreparedAhead
// documents wait to be taken, so memory stays bounded on any corpus.

#include <xapian.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/index/document_record.h"
#include "server/index/document_store.h"
#include "server/index/index_terms.h"

namespace ferret {

/// Bytes of a document that go into the index.
inline constexpr std::size_t kMaxIndexedBytes = 64 * 1024 * 1024;

/// A file that a walk found.
struct FoundFile {
  std::filesystem::path path;
  std::string id;   // relative path, "/" separated
  FileStamp stamp;  // as the walk saw it
};

/// The document of a file, or why it cannot be indexed.
struct PreparedDocument {
  std::optional<Xapian::Document> document;
  std::string why;
};

/// The document of file (read under boundary), made on the calling thread: the terms of its id
/// and, for the indexed kinds, of its first kMaxIndexedBytes bytes (HTML
/// without its markup).
PreparedDocument prepareDocument(const FileBoundary& boundary, const FoundFile& file, TermStemmer& stemmer);

/// Prepares the documents of files on worker threads; next() hands them
/// out in order. The files must outlive the preparer.
class DocumentPreparer {
 public:
  /// Documents prepared but not yet taken, at most.
  static constexpr std::size_t kPreparedAhead = 64;

  /// threads 0 prepares each document in next() instead. Files are read
  /// under boundary.
  DocumentPreparer(FileBoundary boundary, std::vector<const FoundFile*> files, unsigned threads);
  /// Stops the workers (documents not taken are dropped).
  ~DocumentPreparer();
  DocumentPreparer(const DocumentPreparer&) = delete;
  DocumentPreparer& operator=(const DocumentPreparer&) = delete;

  /// The document of the next file, waiting for it; only while files remain.
  PreparedDocument next();

  /// The worker threads worth starting for count files on this machine.
  static unsigned threadsFor(std::size_t count);

 private:
  void work();

  FileBoundary boundary_;
  std::vector<const FoundFile*> files_;
  TermStemmer stemmer_;  // for next() without workers
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<PreparedDocument>> ready_;  // guarded by mutex_
  std::size_t claimed_ = 0;                             // guarded by mutex_
  std::size_t taken_ = 0;                               // guarded by mutex_
  bool stopping_ = false;                               // guarded by mutex_
  std::vector<std::thread> workers_;
};

}  // namespace ferret
