#pragma once
// Reading the files of a database, for indexing and for retrievals.
//
// Only regular files are read, and opening one never blocks: a path is
// opened with O_NONBLOCK and checked with fstat before a byte is read, so a
// FIFO or a device that has taken a document's place is refused instead of
// stopping the server in open() or read().
//
// A retrieval reads the file as it is now. When it is gone, no longer a
// regular file, changed since it was indexed (another size or modification
// time) or shorter than the range asked for, the read fails: the client gets
// a diagnostic rather than a document that does not match its header.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "server/index/document_record.h"

namespace ferret {

/// A regular file opened for reading; closed when the object goes.
class RegularFile {
 public:
  /// Opens path when it is a regular file (following symbolic links); an
  /// object that is not open() otherwise.
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool open() const { return descriptor_ >= 0; }
  FileStamp stamp() const;

  /// Up to length bytes from byte from (fewer at the end); nullopt on a read error.
  std::optional<std::string> read(std::uint64_t from, std::size_t length) const;

 private:
  int descriptor_ = -1;
  struct stat status_ {};
};

/// The stamp of a stat result.
FileStamp stampOf(const struct stat& status);

/// Exactly length bytes of the document from byte from, or nullopt when the
/// file cannot give them as it was indexed (rules above).
std::optional<std::string> readDocumentBytes(const DocumentRecord& record, std::uint64_t from, std::size_t length);

}  // namespace ferret
