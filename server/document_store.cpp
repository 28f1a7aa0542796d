/*
 * Keeps documents in a vector whose positions are their numbers, with a map from id to number, and
 * reads byte ranges of files on demand.
 */
#include "server/document_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ferret {
namespace {

/// Closes a descriptor when it goes out of scope.
struct FileCloser {
  int descriptor;
  ~FileCloser() {
    if (descriptor >= 0)
      ::close(descriptor);
  }
};

}  // namespace

DocumentNumber DocumentStore::add(Document document) {
  const auto number = static_cast<DocumentNumber>(documents_.size());
  // Runs before document is moved, as the id is still needed. For a repeated id the map keeps the
  // first number.
  byId_.emplace(document.id, number);
  documents_.push_back(std::move(document));
  return number;
}

std::optional<DocumentNumber> DocumentStore::find(std::string_view id) const {
  const auto it = byId_.find(std::string(id));
  if (it == byId_.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::string> readFileRange(const std::filesystem::path& path, std::uint64_t from, std::size_t length) {
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.descriptor < 0)
    return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    // pread() may return less than asked, so the loop goes on until length or the end of the file.
    // From byte 80 of a 100-byte file, a length of 50 yields 20 bytes.
    const ssize_t n = ::pread(file.descriptor, bytes.data() + done, length - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace ferret
