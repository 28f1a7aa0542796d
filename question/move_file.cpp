/*
 * Moves a file by rename, and by copy when the two names lie on different file systems. The
 * helpers work with errno values and the public functions return text, where an empty string means
 * success. In a copy the source is deleted last, after the new file has its final name.
 */
#include "question/move_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/file_descriptor.h"
#include "base/file_names.h"

namespace ferret {
namespace {

constexpr std::size_t kCopyBlockSize = 64 * 1024;
constexpr mode_t kNewFileMode = 0666;

std::string systemReason(int error) {
  return std::strerror(error);
}

// Copies every byte of in to out; 0 or the errno of the failure.
int copyBytes(int in, int out) {
  std::vector<char> block(kCopyBlockSize);
  for (;;) {
    const ssize_t n = readUpTo(in, block.data(), block.size());
    if (n < 0)
      return errno;
    if (!writeAll(out, std::string_view(block.data(), static_cast<std::size_t>(n))))
      return errno;
    // A short block marks the end of the file: 100 KiB arrives as 64 and then 36. An exact
    // multiple of the block size takes one more read, which returns 0.
    if (static_cast<std::size_t>(n) < block.size())
      return 0;
  }
}

// The mode a copy gets: the old target's permission bits, or 0666 less the umask.
mode_t copyMode(const std::string& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0)
    return old.st_mode & 07777;
  // The umask can be read only by setting it, so it is put back at once. With a mask of 022 a new
  // file gets 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

std::string temporaryPattern(const std::string& target) {
  const std::filesystem::path path(target);
  // Sharing the target's directory keeps the final rename within one file system. The target
  // notes.txt gives ./.notes.txt.XXXXXX.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::string name(".");
  name += path.filename().string();
  name += ".XXXXXX";
  return (directory / name).string();
}

}  // namespace

std::string copyFileReplacing(const std::string& from, const std::string& target) {
  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0)
    return systemReason(errno);
  std::string temporary = temporaryPattern(target);
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0)
    return systemReason(errno);
  int error = copyBytes(in.get(), out.get());
  // mkostemp creates the file for its owner alone, so the mode is set here, before the rename puts
  // it under the target's name.
  if (error == 0 && ::fchmod(out.get(), copyMode(target)) != 0)
    error = errno;
  if (error == 0 && ::fsync(out.get()) != 0)
    error = errno;
  if (error == 0 && out.close() != 0)
    error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return systemReason(error);
  }
  ::unlink(from.c_str());
  return {};
}

std::string moveFileReplacing(const std::string& from, const std::string& target) {
  // A rename onto another name of the same file succeeds and does nothing.
  if (isSameFile(from, target))
    return "it is the file itself";
  if (::rename(from.c_str(), target.c_str()) == 0)
    return {};
  if (errno != EXDEV)
    return systemReason(errno);
  return copyFileReplacing(from, target);
}

}  // namespace ferret
