#include "base/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/file_descriptor.h"

namespace ferret {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

constexpr std::size_t kCopyBlockSize = 64 * 1024;

FileSyncCall fileSync = ::fsync;

// The file that really gets replaced: the target of a symbolic link, else path.
std::string resolveTarget(const char* path) {
  struct stat info {};
  if (::lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
    return path;
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr)
    return path;  // a dangling link: rename replaces the link itself
  return resolved;
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string directoryOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

std::string nameOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// Flushes the directory entry of a rename. Best effort: the file already has
// its new contents under its name, and a directory that cannot be opened for
// reading (a user may write into one they cannot list) leaves it to the
// file system's own next commit.
void syncDirectory(const std::string& directory) {
  FileDescriptor dir(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0)
    (void)fileSync(dir.get());
}

// A hidden file made from pattern ("...XXXXXX"); the descriptor and its name.
std::pair<int, std::string> makeHiddenFile(std::string pattern) {
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  return {fd, fd < 0 ? std::string() : std::string(buffer.data())};
}

bool writePieces(int fd, std::span<const std::string_view> pieces) {
  for (const std::string_view piece : pieces)
    if (!writeAll(fd, piece))
      return false;
  return true;
}

// Copies every byte of in (from its start) to out.
bool copyBytes(int in, int out) {
  std::vector<char> block(kCopyBlockSize);
  if (::lseek(in, 0, SEEK_SET) != 0)
    return false;
  for (;;) {
    const ssize_t got = readUpTo(in, block.data(), block.size());
    if (got < 0 || !writeAll(out, std::string_view(block.data(), static_cast<std::size_t>(got))))
      return false;
    if (static_cast<std::size_t>(got) < block.size())
      return true;
  }
}

// How a replacement by rename went; kWouldChangeTheFile leaves everything as
// it was, and the caller writes in place instead.
enum class RenameResult { kWritten, kNotWritten, kCannotCreate, kWouldChangeTheFile };

// A new file (old null), or one that a new file can stand in for: the new
// contents go beside it and are renamed over it.
RenameResult replaceByRename(const std::string& target, const struct stat* old,
                             std::span<const std::string_view> pieces) {
  if (old != nullptr && old->st_nlink != 1)
    return RenameResult::kWouldChangeTheFile;
  auto [fd, name] = makeHiddenFile(directoryOf(target) + "." + nameOf(target) + ".XXXXXX");
  if (fd < 0)
    return old != nullptr ? RenameResult::kWouldChangeTheFile : RenameResult::kCannotCreate;
  FileDescriptor file(fd);
  // The old owner and group where we may give them (a user may keep a group
  // of theirs; root may keep both); the mode comes after, as a change of
  // owner clears the set-id bits.
  const mode_t mode = old != nullptr ? old->st_mode & kPermissionBits : kNewFileMode & ~currentUmask();
  if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Not allowed: the check below sees the owner or group that changed.
  }
  struct stat made {};
  bool ok = ::fchmod(fd, mode) == 0 && ::fstat(fd, &made) == 0;
  if (ok && old != nullptr &&
      (made.st_uid != old->st_uid || made.st_gid != old->st_gid || (made.st_mode & kPermissionBits) != mode)) {
    ::unlink(name.c_str());
    return RenameResult::kWouldChangeTheFile;
  }
  ok = ok && writePieces(fd, pieces) && fileSync(fd) == 0;
  ok = (file.close() == 0) && ok;
  ok = ok && std::rename(name.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(name.c_str());
  else
    syncDirectory(directoryOf(target));
  return ok ? RenameResult::kWritten : RenameResult::kNotWritten;
}

// A flushed copy of the bytes of fd, in the file's directory or else in
// TMPDIR or /tmp; its name, or empty when no copy could be made.
std::string safeCopy(int fd, const std::string& target) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string places[] = {directoryOf(target), std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/"};
  for (const std::string& place : places) {
    auto [copyFd, name] = makeHiddenFile(place + "." + nameOf(target) + ".old.XXXXXX");
    if (copyFd < 0)
      continue;
    FileDescriptor copy(copyFd);
    bool ok = ::fchmod(copyFd, 0600) == 0 && copyBytes(fd, copyFd) && fileSync(copyFd) == 0;
    ok = (copy.close() == 0) && ok;
    if (ok)
      return name;
    ::unlink(name.c_str());
  }
  return {};
}

// Puts the bytes of the copy back into fd; true when they are all there.
bool restoreFrom(const std::string& copyName, int fd) {
  const FileDescriptor copy(::open(copyName.c_str(), O_RDONLY | O_CLOEXEC));
  if (copy.get() < 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !copyBytes(copy.get(), fd))
    return false;
  const off_t size = ::lseek(copy.get(), 0, SEEK_END);
  return size >= 0 && ::ftruncate(fd, size) == 0 && fileSync(fd) == 0;
}

// Writes the new contents into the file itself, after a safe copy of the old.
AtomicWriteStatus replaceInPlace(const std::string& target, std::span<const std::string_view> pieces) {
  FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return AtomicWriteStatus::kNotCreated;
  const std::string copyName = safeCopy(file.get(), target);
  if (copyName.empty())
    return AtomicWriteStatus::kNotCreated;  // no overwriting without a way back
  off_t size = 0;
  for (const std::string_view piece : pieces)
    size += static_cast<off_t>(piece.size());
  bool ok = ::lseek(file.get(), 0, SEEK_SET) == 0 && writePieces(file.get(), pieces);
  ok = ok && ::ftruncate(file.get(), size) == 0 && fileSync(file.get()) == 0;
  if (!ok && !restoreFrom(copyName, file.get()))
    return AtomicWriteStatus::kNotWritten;  // the copy keeps the old bytes
  ok = (file.close() == 0) && ok;
  ::unlink(copyName.c_str());
  return ok ? AtomicWriteStatus::kWritten : AtomicWriteStatus::kNotWritten;
}

}  // namespace

FileSyncCall replaceFileSync(FileSyncCall sync) {
  const FileSyncCall before = fileSync;
  fileSync = sync;
  return before;
}

int writeFileAtomically(const char* path, std::string_view contents) {
  const std::string_view pieces[] = {contents};
  return writePiecesAtomically(path, pieces) == AtomicWriteStatus::kWritten ? 0 : -1;
}

AtomicWriteStatus writePiecesAtomically(const char* path, std::span<const std::string_view> pieces) {
  if (path == nullptr || *path == '\0')
    return AtomicWriteStatus::kNotCreated;
  const std::string target = resolveTarget(path);
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
    return AtomicWriteStatus::kNotCreated;
  switch (replaceByRename(target, existed ? &old : nullptr, pieces)) {
    case RenameResult::kWritten: return AtomicWriteStatus::kWritten;
    case RenameResult::kNotWritten: return AtomicWriteStatus::kNotWritten;
    case RenameResult::kCannotCreate: return AtomicWriteStatus::kNotCreated;
    case RenameResult::kWouldChangeTheFile: break;
  }
  return replaceInPlace(target, pieces);
}

}  // namespace ferret
