#pragma once
// The file a retrieval writes a document into, one write per chunk.
//
// The file is written from its first byte over whatever it held, and cut to
// the length written when it is finished. Cutting a file to nothing before
// writing it again costs the file system dearly (ext4 waits for the earlier
// contents to reach the disk when a file cut to nothing is closed, and the
// next cut waits for that), while writing over the pages that are there is a
// plain copy: the spool file is the same file for every fetch. Should the
// program die halfway, the file holds the new text with the tail of the old.
//
// The text of a chunk, filtered or not, goes to the file in one write
// together with anything still held (the headline line before the first
// chunk): no copy through a stdio buffer, no second write of the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_descriptor.h"

namespace ferret {

/// A spool file being written; closed (and cut to length) when finished or gone.
class SpoolFile {
 public:
  /// Opens (creating it, mode 0666 less the umask) path for writing from its
  /// first byte. On a failure valid() is false and error() tells the system's reason.
  explicit SpoolFile(const char* path);
  ~SpoolFile() { finish(); }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  bool valid() const { return file_.valid(); }
  /// The system's reason of the first failure; empty while there is none.
  const std::string& error() const { return error_; }

  /// Holds text to go out with the next write (the headline line).
  void hold(std::string_view text);
  /// Writes what is held and bytes, through the TEXT filter when filtered,
  /// in one write. False (error() set) when the write failed.
  bool writeChunk(const std::uint8_t* bytes, std::size_t size, bool filtered);
  /// Writes what is held, cuts a regular file to the length written and
  /// closes it. False (error() set) when any of it failed now or before.
  bool finish();

 private:
  bool failed();

  FileDescriptor file_;
  std::vector<char> buffer_;
  std::size_t held_ = 0;
  std::int64_t written_ = 0;
  bool regular_ = false;
  std::string error_;
};

}  // namespace ferret
