/*
 * Builds a database in memory from a directory and answers size and range requests on it.
 * loadDatabase() lists the files, passes each to addFile(), which enters its words in the index
 * and its details in the document table, and writes the catalogue last, when the table is
 * complete. Document contents are not kept: readDocumentRange() goes back to the file, while the
 * catalogue is served from its string in memory.
 */
#include "server/database.h"

#include <algorithm>
#include <system_error>

#include "server/catalogue_document.h"
#include "server/headline.h"
#include "server/markup_text.h"
#include "server/type_by_extension.h"
#include "server/word_tokenizer.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

bool isHidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

/// The regular files under directory, sorted by relative path.
std::vector<fs::path> listFiles(const fs::path& directory, std::error_code& failure) {
  std::vector<fs::path> files;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, failure);
  if (failure)
    return files;
  for (const fs::recursive_directory_iterator end; it != end;) {
    std::error_code ignored;
    if (isHidden(it->path())) {
      // Must come before increment(), which would otherwise descend into the hidden directory. For
      // a hidden file it changes nothing.
      it.disable_recursion_pending();
    } else if (it->is_regular_file(ignored)) {
      files.push_back(it->path());
    }
    it.increment(ignored);
    if (ignored)
      break;
  }
  // The iterator yields entries in no specified order; sorting fixes the order in which documents
  // are numbered.
  std::sort(files.begin(), files.end());
  return files;
}

/// The bytes of document that go into the index: the leading bytes already
/// read, and the rest of the indexed part only when the file is longer (never
/// past the size found at load). When the rest cannot be read, the leading
/// bytes are indexed alone.
std::string indexedText(const Document& document, std::string leading) {
  // A file that grew since its size was taken can have more leading bytes than this, so they are
  // cut to the recorded size too.
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(document.size), kMaxIndexedBytes);
  if (leading.size() >= wanted) {
    leading.resize(wanted);
    return leading;
  }
  if (const auto rest = readFileRange(document.path, leading.size(), wanted - leading.size()))
    leading += *rest;
  return leading;
}

WordCounts documentWords(const Document& document, const std::string& leading) {
  WordCounts counts;
  // The id is counted before the kind is checked, so a document whose contents are not indexed can
  // still be found by its path.
  countWords(document.id, counts);
  if (!document.kind.indexed)
    return counts;
  const std::string text = indexedText(document, leading);
  // The text stripMarkup() returns lives until the end of this statement, long enough for
  // countWords() to read it through the view. A view kept in a variable would outlast it.
  countWords(document.kind.markup ? std::string_view(stripMarkup(text)) : std::string_view(text), counts);
  return counts;
}

/// Adds the file at path to database; false (with a report) when it is skipped.
bool addFile(Database& database, const fs::path& path, const LoadReport& report) {
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(path, failure);
  const std::string id = path.lexically_relative(database.directory).generic_string();
  // The size limit is what makes the later cast to a signed 32-bit number lossless.
  if (failure || size > kMaxDocumentSize) {
    report("skipped " + path.string() + (failure ? ": " + failure.message() : ": too large"));
    return false;
  }
  const std::optional<std::string> leading = readFileRange(path, 0, kLeadingBytes);
  if (!leading) {
    report("skipped " + path.string() + ": cannot be read");
    return false;
  }
  Document document{id, path, static_cast<std::int32_t>(size), typeByExtension(id, *leading), {}};
  document.headline = extractHeadline(id, document.kind, *leading);
  const WordCounts counts = documentWords(document, *leading);
  // Index and table are extended together, after the last point where a file can be skipped, so a
  // skipped file uses up no number and both stay in step. The words are counted earlier because
  // document is moved from here on.
  database.index.addDocument(counts);
  database.documents.add(std::move(document));
  return true;
}

}  // namespace

std::optional<Database> loadDatabase(std::string_view name, const fs::path& directory, const LoadReport& report,
                                     std::string& error) {
  std::error_code failure;
  if (!fs::is_directory(directory, failure)) {
    error = "not a readable directory: " + directory.string();
    return std::nullopt;
  }
  Database database{std::string(name), directory, {}, {}, {}};
  const std::vector<fs::path> files = listFiles(directory, failure);
  if (failure) {
    error = "cannot read " + directory.string() + ": " + failure.message();
    return std::nullopt;
  }
  std::size_t seen = 0;
  for (const fs::path& path : files) {
    addFile(database, path, report);
    // Skipped files count as well, so the figure reaches files.size() even when some were refused.
    if (++seen % kProgressInterval == 0)
      report(database.name + ": " + std::to_string(seen) + " of " + std::to_string(files.size()) + " files indexed");
  }
  database.catalogue = buildCatalogue(database.name, database.documents);
  return database;
}

const Database* findDatabase(const std::vector<Database>& databases, std::string_view name) {
  for (const Database& database : databases)
    if (database.name == name)
      return &database;
  return nullptr;
}

std::optional<std::int32_t> documentSize(const Database& database, std::string_view id) {
  // The catalogue can grow with the number of documents, so its size is capped to fit the signed
  // 32-bit result.
  if (id == kCatalogueId)
    return static_cast<std::int32_t>(std::min<std::size_t>(database.catalogue.size(), kMaxDocumentSize));
  if (const auto number = database.documents.find(id))
    return database.documents.at(*number).size;
  return std::nullopt;
}

std::optional<std::string> readDocumentRange(const Database& database, std::string_view id, std::int32_t from,
                                             std::int32_t length) {
  if (from < 0 || length < 0)
    return std::nullopt;
  if (id == kCatalogueId) {
    // substr() throws when the start lies past the end, so the start is capped. In a catalogue of
    // 500 bytes, from 600 becomes 500 and gives an empty string, while from 450 with length 100
    // gives the last 50 bytes.
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(from), database.catalogue.size());
    return database.catalogue.substr(start, static_cast<std::size_t>(length));
  }
  const auto number = database.documents.find(id);
  if (!number)
    return std::nullopt;
  return readFileRange(database.documents.at(*number).path, static_cast<std::uint64_t>(from),
                       static_cast<std::size_t>(length));
}

}  // namespace ferret
