#pragma once
// An open file descriptor with one owner, and the loops that move a whole
// buffer through a descriptor: a read or a write may do less than asked, or
// be interrupted by a signal before it does anything.

#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <utility>

namespace ferret {

/// Owns a descriptor and closes it when it goes; -1 holds none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }
  /// Closes the one held (if any) and holds fd instead.
  void reset(int fd = -1);
  /// Closes it now and reports how that went: 0, or -1 with errno set. Some
  /// file systems report a failed write only here.
  int close();

 private:
  int fd_ = -1;
};

/// Writes all of bytes to fd, again after an interruption; false on a failure
/// (errno tells which; EIO for a write that wrote nothing).
bool writeAll(int fd, std::string_view bytes);

/// Reads from fd into room until size bytes are read or the input ends, again
/// after an interruption; the number of bytes read, or -1 on a failure.
ssize_t readUpTo(int fd, char* room, std::size_t size);

}  // namespace ferret
