#include "base/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ferret {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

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

// What the new file takes over from the old one.
struct OldFile {
  mode_t mode = 0;
  bool existed = false;
  uid_t owner = 0;
  gid_t group = 0;
};

// Permission bits (and owner) for the new file; false when the old one may not be written.
bool permissionsFor(const std::string& target, OldFile& old) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    old.mode = kNewFileMode & ~currentUmask();
    return true;
  }
  if (!S_ISREG(info.st_mode) || ::access(target.c_str(), W_OK) != 0)
    return false;
  old.mode = info.st_mode & kPermissionBits;
  old.existed = true;
  old.owner = info.st_uid;
  old.group = info.st_gid;
  return true;
}

std::string temporaryTemplate(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return directory + "." + name + ".XXXXXX";
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int writeFileAtomically(const char* path, std::string_view contents) {
  const std::string_view pieces[] = {contents};
  return writePiecesAtomically(path, pieces) == AtomicWriteStatus::kWritten ? 0 : -1;
}

AtomicWriteStatus writePiecesAtomically(const char* path, std::span<const std::string_view> pieces) {
  if (path == nullptr || *path == '\0')
    return AtomicWriteStatus::kNotCreated;
  const std::string target = resolveTarget(path);
  OldFile old;
  if (!permissionsFor(target, old))
    return AtomicWriteStatus::kNotCreated;
  std::string name = temporaryTemplate(target);
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0)
    return AtomicWriteStatus::kNotCreated;
  name = buffer.data();
  // The old owner and group where we may give them (a user may keep the group
  // of a file of theirs; root may keep both); the mode comes after, as a
  // change of owner clears the set-id bits.
  if (old.existed)
    (void)::fchown(fd, old.owner, old.group);
  bool ok = ::fchmod(fd, old.mode) == 0;
  for (std::size_t i = 0; ok && i < pieces.size(); ++i)
    ok = writeAll(fd, pieces[i]);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(name.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(name.c_str());
  return ok ? AtomicWriteStatus::kWritten : AtomicWriteStatus::kNotWritten;
}

}  // namespace ferret
