#pragma once
// Reading the files of a database, for indexing and for retrievals.
//
// Only regular files are read, and opening one never blocks: a path is
// opened with O_NONBLOCK and checked with fstat before a byte is read, so a
// FIFO or a device that has taken a document's place is refused instead of
// stopping the server in open() or read().
//
// Only files inside the database directory are read (FileBoundary): a path
// is resolved (symbolic links followed), the result must lie under the
// directory, and the file is then opened from the directory down one part
// at a time with O_NOFOLLOW, so a link swapped in after the check cannot
// lead the open elsewhere. With allowOutsideLinks, or without a root (the
// shards of others), a path is opened as it stands.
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

/// Where the files of a database may be read from.
struct FileBoundary {
  std::string root;  // the database directory, fully resolved; empty: anywhere
  bool allowOutsideLinks = false;

  /// True when the fully resolved path lies inside root (or nothing is checked).
  bool admits(const std::string& resolved) const;
};

/// The boundary of directory: its fully resolved form (as it stands when it
/// cannot be resolved).
FileBoundary boundaryOf(const std::filesystem::path& directory, bool allowOutsideLinks);

/// A regular file opened for reading; closed when the object goes.
class RegularFile {
 public:
  /// Opens path when it is a regular file that boundary admits; an object
  /// that is not open() otherwise.
  RegularFile(const FileBoundary& boundary, const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;

  bool open() const { return descriptor_ >= 0; }
  FileStamp stamp() const;
  /// True while the open file still has the stamp it had when it was opened
  /// (it is looked at again).
  bool unchanged() const;

  /// Up to length bytes from byte from (fewer at the end); nullopt on a read error.
  std::optional<std::string> read(std::uint64_t from, std::size_t length) const;

 private:
  int descriptor_ = -1;
  struct stat status_ {};
};

/// The stamp of a stat result.
FileStamp stampOf(const struct stat& status);

/// Exactly length bytes of file from byte from, or nullopt when the file
/// cannot give them as record was indexed (rules above).
std::optional<std::string> readDocumentBytes(const RegularFile& file, const DocumentRecord& record,
                                             std::uint64_t from, std::size_t length);

/// The same, opening record's file under boundary for this read alone.
std::optional<std::string> readDocumentBytes(const FileBoundary& boundary, const DocumentRecord& record,
                                             std::uint64_t from, std::size_t length);

}  // namespace ferret
