/*
 * Opens the files behind document records and reads byte ranges from them. A path passes the
 * FileBoundary first, then fstat must show a regular file; only then does RegularFile hold the
 * descriptor, together with the status taken at that moment. readDocumentBytes compares that
 * status with the record's stamp before it reads, and fails unless it gets the full range.
 * Failures come back as a closed object or nullopt, without a reason.
 */
#include "server/index/document_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace ferret {
namespace {

constexpr int kFileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// The fully resolved form of path, or nullopt when it leads nowhere.
std::optional<std::string> resolved(const std::filesystem::path& path) {
  // realpath allocates the result with malloc, so it must be released with free.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real)
    return std::nullopt;
  return std::string(real.get());
}

/// Opens relative (no "." or ".." parts, no links) from directory root down,
/// refusing a symbolic link at every part; -1 when that fails.
int openBeneath(const std::string& root, std::string_view relative) {
  // O_PATH descriptors serve only as starting points for openat, so the directories need no read
  // permission. For "a/b.txt" the loop opens root, then "a", then the file, and closes each
  // directory once the next open has been tried.
  int directory = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  while (directory >= 0) {
    const std::size_t slash = relative.find('/');
    const std::string part(relative.substr(0, slash));
    if (slash == std::string_view::npos) {
      const int file = ::openat(directory, part.c_str(), kFileFlags | O_NOFOLLOW);
      ::close(directory);
      return file;
    }
    // A failed open makes directory negative, which ends the loop with nothing left to close.
    const int next = ::openat(directory, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(directory);
    directory = next;
    relative.remove_prefix(slash + 1);
  }
  return -1;
}

int openAdmitted(const FileBoundary& boundary, const std::filesystem::path& path) {
  if (boundary.root.empty() || boundary.allowOutsideLinks)
    return ::open(path.c_str(), kFileFlags);
  const auto real = resolved(path);
  if (!real || !boundary.admits(*real))
    return -1;
  // Skips root and the slash after it: with root "/srv/docs", "/srv/docs/a/b" is cut at 10 and
  // leaves "a/b". The root "/" is its own slash, hence 1. The path is longer than root because
  // admits has accepted it.
  const std::size_t start = boundary.root == "/" ? 1 : boundary.root.size() + 1;
  return openBeneath(boundary.root, std::string_view(*real).substr(start));
}

}  // namespace

bool FileBoundary::admits(const std::string& real) const {
  if (root.empty() || allowOutsideLinks)
    return true;
  if (root == "/")
    return real.size() > 1 && real[0] == '/';
  // The byte after root must be a slash, or root "/srv/docs" would also admit "/srv/docs2/a". The
  // root itself is not admitted.
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

FileBoundary boundaryOf(const std::filesystem::path& directory, bool allowOutsideLinks) {
  return {resolved(directory).value_or(directory.string()), allowOutsideLinks};
}

RegularFile::RegularFile(const FileBoundary& boundary, const std::filesystem::path& path) {
  const int descriptor = openAdmitted(boundary, path);
  if (descriptor < 0)
    return;
  if (::fstat(descriptor, &status_) != 0 || !S_ISREG(status_.st_mode)) {
    ::close(descriptor);
    return;
  }
  // Set only after both checks, so open() implies a regular file and a filled status_.
  descriptor_ = descriptor;
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), status_(other.status_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0)
      ::close(descriptor_);
    // The other object is left with -1, so its destructor does not close the descriptor that has
    // moved here.
    descriptor_ = std::exchange(other.descriptor_, -1);
    status_ = other.status_;
  }
  return *this;
}

FileStamp stampOf(const struct stat& status) {
  return {static_cast<std::int64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

FileStamp RegularFile::stamp() const { return stampOf(status_); }

bool RegularFile::unchanged() const {
  // Looks at the open descriptor, not at the path, so another file put in its place under the same
  // name does not show here.
  struct stat now {};
  return descriptor_ >= 0 && ::fstat(descriptor_, &now) == 0 && stampOf(now) == stamp();
}

std::optional<std::string> RegularFile::read(std::uint64_t from, std::size_t length) const {
  if (descriptor_ < 0)
    return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    // pread may give fewer bytes than asked for, so the loop goes on until length is reached or it
    // returns 0 at the end of the file. With 6 bytes left and length 10, the second call returns 0
    // and the result is cut to 6. It leaves the file position alone, so separate reads do not
    // disturb each other.
    const ssize_t n = ::pread(descriptor_, bytes.data() + done, length - done, static_cast<off_t>(from + done));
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

std::optional<std::string> readDocumentBytes(const RegularFile& file, const DocumentRecord& record,
                                             std::uint64_t from, std::size_t length) {
  if (!file.open() || file.stamp() != record.stamp)
    return std::nullopt;
  auto bytes = file.read(from, length);
  if (!bytes || bytes->size() != length)
    return std::nullopt;
  return bytes;
}

std::optional<std::string> readDocumentBytes(const FileBoundary& boundary, const DocumentRecord& record,
                                             std::uint64_t from, std::size_t length) {
  const RegularFile file(boundary, record.path);
  return readDocumentBytes(file, record, from, length);
}

}  // namespace ferret
