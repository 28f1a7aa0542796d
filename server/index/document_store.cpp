#include "server/index/document_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ferret {

RegularFile::RegularFile(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  if (::fstat(descriptor, &status_) != 0 || !S_ISREG(status_.st_mode)) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

FileStamp stampOf(const struct stat& status) {
  return {static_cast<std::int64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

FileStamp RegularFile::stamp() const { return stampOf(status_); }

std::optional<std::string> RegularFile::read(std::uint64_t from, std::size_t length) const {
  if (descriptor_ < 0)
    return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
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

std::optional<std::string> readDocumentBytes(const DocumentRecord& record, std::uint64_t from, std::size_t length) {
  const RegularFile file(record.path);
  if (!file.open() || file.stamp() != record.stamp)
    return std::nullopt;
  auto bytes = file.read(from, length);
  if (!bytes || bytes->size() != length)
    return std::nullopt;
  return bytes;
}

}  // namespace ferret
