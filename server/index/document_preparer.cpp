/*
 * Reads files and turns them into Xapian documents, on worker threads or on the caller's own. Each
 * worker claims the next file number under the mutex, prepares the document without it and stores
 * the result in that file's slot of ready_. next() waits for the slot at taken_, so documents come
 * out in file order whichever worker finishes first, and taking one lets the workers claim
 * further.
 */
#include "server/index/document_preparer.h"

#include <algorithm>

#include "server/index/document_store.h"
#include "server/index/headline.h"
#include "server/index/markup_text.h"
#include "server/index/type_by_extension.h"

namespace ferret {
namespace {

/// Longest term kept: Xapian refuses terms of more than 245 bytes.
constexpr std::size_t kMaxTermLength = 200;
/// Worker threads at most, so an update leaves the machine to others too.
constexpr unsigned kMaxThreads = 4;
/// Fewer files than this are prepared on the updating thread alone.
constexpr std::size_t kFilesPerThread = 32;

/// The indexed bytes of an open file: its leading bytes, and the rest of
/// the indexed part when the kind is indexed.
std::string indexedText(const RegularFile& file, const DocumentKind& kind, std::string leading, std::int64_t size) {
  if (!kind.indexed)
    return {};
  const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size, kMaxIndexedBytes));
  if (leading.size() >= wanted) {
    leading.resize(wanted);
  } else if (const auto rest = file.read(leading.size(), wanted - leading.size())) {
    leading += *rest;
  }
  return kind.markup ? stripMarkup(leading) : leading;
}

}  // namespace

PreparedDocument prepareDocument(const FileBoundary& boundary, const FoundFile& found, TermStemmer& stemmer) {
  const RegularFile file(boundary, found.path);
  if (!file.open())
    return {std::nullopt, "cannot be read"};
  // The stamp comes from the open file, not from the earlier walk, so it describes the file being
  // read here.
  DocumentRecord record{found.id, found.path.string(), file.stamp(), {}, {}};
  if (record.stamp.size < 0 || static_cast<std::uintmax_t>(record.stamp.size) > kMaxDocumentSize)
    return {std::nullopt, "too large"};
  const std::optional<std::string> leading = file.read(0, kLeadingBytes);
  if (!leading)
    return {std::nullopt, "cannot be read"};
  const DocumentKind kind = typeByExtension(found.id, *leading);
  record.type = kind.type;
  record.headline = extractHeadline(found.id, kind, *leading);
  TermCounts terms;
  stemmer.addTerms(found.id, terms);
  stemmer.addTerms(indexedText(file, kind, *leading, record.stamp.size), terms);

  Xapian::Document document;
  document.set_data(encodeRecord(record));
  // The id goes in as a boolean term, which finds the document but adds nothing to its weight.
  document.add_boolean_term(idTerm(found.id));
  document.add_value(kSortKeySlot, sortKey(found.id));
  document.add_value(kStampSlot, encodeStamp(record.stamp));
  for (const auto& [term, count] : terms)
    if (term.size() <= kMaxTermLength)
      document.add_term(term, count);
  return {std::move(document), {}};
}

// ready_ is sized from the member files_, since the parameter has been moved from; this needs
// files_ to be declared before it. workers_ is declared last, so the other members exist before a
// thread starts.
DocumentPreparer::DocumentPreparer(FileBoundary boundary, std::vector<const FoundFile*> files, unsigned threads)
    : boundary_(std::move(boundary)), files_(std::move(files)), ready_(files_.size()) {
  for (unsigned i = 0; i < threads; ++i)
    workers_.emplace_back([this] { work(); });
}

DocumentPreparer::~DocumentPreparer() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker cannot miss it between testing its condition and going
    // to sleep. Joining then keeps the members alive until the last worker has left them.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

unsigned DocumentPreparer::threadsFor(std::size_t count) {
  if (count < kFilesPerThread)
    return 0;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // For 100 files on 8 cores this is the least of 4, 8 and 100 / 32 = 3, so 3 threads.
  return static_cast<unsigned>(std::min<std::size_t>({kMaxThreads, cores, count / kFilesPerThread}));
}

void DocumentPreparer::work() {
  // Each worker has its own stemmer, so stemming needs no lock.
  TermStemmer stemmer;
  for (;;) {
    std::size_t mine = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        // With 10 documents taken, files up to number 73 may be claimed; the next claim waits
        // until another is taken.
        return stopping_ || claimed_ >= files_.size() || claimed_ < taken_ + kPreparedAhead;
      });
      if (stopping_ || claimed_ >= files_.size())
        return;
      mine = claimed_++;
    }
    PreparedDocument prepared = prepareDocument(boundary_, *files_[mine], stemmer);
    {
      const std::lock_guard lock(mutex_);
      ready_[mine] = std::move(prepared);
    }
    changed_.notify_all();
  }
}

PreparedDocument DocumentPreparer::next() {
  if (workers_.empty())
    return prepareDocument(boundary_, *files_[taken_++], stemmer_);
  std::unique_lock lock(mutex_);
  // With no files remaining, taken_ would lie past the end of ready_, so callers must count their
  // calls.
  changed_.wait(lock, [this] { return ready_[taken_].has_value(); });
  PreparedDocument prepared = std::move(*ready_[taken_]);
  ready_[taken_].reset();
  ++taken_;
  lock.unlock();
  // Workers and next() wait on the same condition variable, so all are woken; a single wake-up
  // could reach a thread whose condition is still false.
  changed_.notify_all();
  return prepared;
}

}  // namespace ferret
