#pragma once
// What the index keeps about each document, and the terms and values by
// which it finds one.
//
// Every document of an index carries:
//   data       its record (encodeRecord): id, file path, size, modification
//              time, type and headline, so that a search answer needs no
//              file access
//   term       idTerm(id), a boolean term that looks a document up by its id
//   value 0    sortKey(id): ties in the ranking and the catalogue follow it
//   value 1    the file's stamp (size and modification time): an update
//              compares it with the file to see what changed
//   terms      the stems of its words (index_terms.h), each with its count
//
// Word terms are case-folded, so they never begin with an upper-case ASCII
// letter; the server's own terms do ("Q" for ids).

#include <xapian.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferret {

inline constexpr Xapian::valueno kSortKeySlot = 0;
inline constexpr Xapian::valueno kStampSlot = 1;

/// Largest file served: sizes travel as signed 32-bit numbers.
inline constexpr std::uintmax_t kMaxDocumentSize = INT32_MAX;

/// The size and modification time of a file, as an update compares them.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

/// One document of a database.
struct DocumentRecord {
  std::string id;         // path relative to the database directory, "/" separated
  std::string path;       // the file it is read from
  FileStamp stamp;        // as found when it was indexed
  std::string type;       // e.g. "TEXT"
  std::string headline;

  std::int32_t size() const { return static_cast<std::int32_t>(stamp.size); }
};

/// The record as document data, and back (nullopt when the data is not a record).
std::string encodeRecord(const DocumentRecord& record);
std::optional<DocumentRecord> decodeRecord(std::string_view data);

/// The stamp as value 1 holds it, and back.
std::string encodeStamp(const FileStamp& stamp);
std::optional<FileStamp> decodeStamp(std::string_view value);

/// The boolean term of id (long ids are shortened and made unique by a hash).
std::string idTerm(std::string_view id);

/// The key that orders ids as paths: part by part, so "a/b" sorts before "a-b".
std::string sortKey(std::string_view id);

}  // namespace ferret
