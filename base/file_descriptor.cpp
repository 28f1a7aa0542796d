/*
 * Replaces or closes an owned descriptor, and moves whole buffers by repeating read or write until
 * the count is reached, the input ends or a call fails.
 */
#include "base/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace ferret {

void FileDescriptor::reset(int fd) {
  // Passing the descriptor already held keeps it open; closing it would leave fd_ naming a closed
  // one.
  if (fd_ >= 0 && fd_ != fd)
    ::close(fd_);
  fd_ = fd;
}

int FileDescriptor::close() {
  // The descriptor is gone after close(2) even when it fails: never close it twice.
  return fd_ < 0 ? 0 : ::close(release());
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    // A return of 0 sets no errno, and trying again could loop forever.
    if (written == 0)
      errno = EIO;
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ssize_t readUpTo(int fd, char* room, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(fd, room + filled, size - filled);
    if (got < 0 && errno == EINTR)
      continue;
    // The -1 hides how many bytes earlier reads already put into room.
    if (got < 0)
      return -1;
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

}  // namespace ferret
