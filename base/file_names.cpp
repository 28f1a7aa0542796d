/*
 * Completes a typed file name and asks the file system what a path refers to, using stat where
 * links are followed and lstat where the link itself counts.
 */
#include "base/file_names.h"

#include <sys/stat.h>

namespace ferret {

std::string withDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.empty())
    return result;
  // Only the last component is searched: with ".src", "a.d/notes" becomes "a.d/notes.src", while
  // "notes.txt" stays as it is.
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0)
    result += extension;
  return result;
}

bool isSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique only within one device, so both must match.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool somethingExistsAt(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

}  // namespace ferret
