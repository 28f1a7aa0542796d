/*
 * Writes a document over a file's old contents and cuts the file to the new length at the end.
 * Text given to hold waits in buffer_ until writeChunk sends it ahead of the next chunk; finish
 * sends what is still waiting, then cuts and closes. The first error is kept and stops later
 * writes.
 */
#include "session/spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "session/text_filters.h"

namespace ferret {

SpoolFile::SpoolFile(const char* path) {
  file_.reset(::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!file_.valid()) {
    error_ = std::strerror(errno);
    return;
  }
  struct stat status {};
  regular_ = ::fstat(file_.get(), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads errno, so it must be called directly after the call that failed.
bool SpoolFile::failed() {
  if (error_.empty())
    error_ = std::strerror(errno);
  return false;
}

void SpoolFile::hold(std::string_view text) {
  // buffer_ only grows; held_, not the buffer's size, tells how many bytes are waiting.
  if (buffer_.size() < held_ + text.size())
    buffer_.resize(held_ + text.size());
  std::memcpy(buffer_.data() + held_, text.data(), text.size());
  held_ += text.size();
}

bool SpoolFile::writeChunk(const std::uint8_t* bytes, std::size_t size, bool filtered) {
  if (!file_.valid() || !error_.empty())
    return false;
  std::string_view out;
  if (filtered || held_ > 0) {
    // The filter never lengthens a text: size bytes of room are enough.
    if (buffer_.size() < held_ + size)
      buffer_.resize(held_ + size);
    char* room = buffer_.data() + held_;
    std::size_t length = size;
    if (filtered)
      length = filterDocumentText(bytes, size, room);
    else if (size > 0)
      std::memcpy(room, bytes, size);
    // With 80 bytes held and a 1000-byte chunk filtered to 950, out covers 1030 bytes.
    out = std::string_view(buffer_.data(), held_ + length);
  } else {
    out = std::string_view(reinterpret_cast<const char*>(bytes), size);
  }
  held_ = 0;
  if (!writeAll(file_.get(), out))
    return failed();
  written_ += static_cast<std::int64_t>(out.size());
  return true;
}

bool SpoolFile::finish() {
  if (!file_.valid())
    return false;
  // Text held with no chunk after it goes out here, before the cut, because the cut uses written_.
  if (held_ > 0)
    writeChunk(nullptr, 0, false);
  // A pipe or a terminal has no length to cut.
  if (regular_ && ::ftruncate(file_.get(), static_cast<off_t>(written_)) != 0)
    failed();
  if (file_.close() != 0)
    failed();
  return error_.empty();
}

}  // namespace ferret
