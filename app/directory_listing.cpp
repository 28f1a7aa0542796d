/*
 * Lists the folders below a directory and turns typed or chosen names into absolute paths. Paths
 * are joined and then reduced purely as text by normalise, so ".." after a symbolic link goes to
 * the parent as written, not to the parent of the link's target.
 */
#include "app/directory_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "base/directory_names.h"

namespace ferret {
namespace {

bool isDirectory(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a directory counts as a directory.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/')
    return directory + name;
  return directory + "/" + name;
}

std::string trimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string expandHome(const std::string& path) {
  if (path != "~" && !path.starts_with("~/"))
    return path;
  // Without a usable HOME the "~" stays and is later taken as an ordinary relative name, as "~bob"
  // is.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    return path;
  return std::string(home) + path.substr(1);
}

// "/a/./b/../c//" -> "/a/c"
std::string normalise(const std::string& absolute) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // Each pass sets at one past the slash or the end, so "/a" ends the loop with at 3; a trailing
  // slash gives one more, empty part, which is skipped.
  while (at <= absolute.size()) {
    std::size_t end = absolute.find('/', at);
    if (end == std::string::npos)
      end = absolute.size();
    const std::string part = absolute.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      // At the root there is nothing to remove, so "/../a" becomes "/a".
      if (!parts.empty())
        parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (const std::string& part : parts)
    result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace

std::vector<std::string> listSubdirectories(const std::string& directory) {
  std::vector<std::string> names = sortedDirectoryNames(
      directory, [&directory](std::string_view name) { return isDirectory(joinPath(directory, std::string(name))); });
  // Comparing the normalised form makes "//" and "/." count as the root too. The parent entry goes
  // in after sorting, so no name can come before it.
  if (normalise(directory) != "/")
    names.insert(names.begin(), kParentDirectoryEntry);
  return names;
}

std::string resolveDirectory(const std::string& current, const std::string& input) {
  const std::string path = expandHome(trimBlanks(input));
  if (path.empty())
    return normalise(current);
  if (path.front() == '/')
    return normalise(path);
  return normalise(joinPath(current, path));
}

std::string enterDirectory(const std::string& directory, const std::string& entry) {
  // A listed name is taken as it is: a folder called "~" or one with blanks
  // at its ends is that folder, not the home directory or a trimmed name.
  return normalise(joinPath(directory, entry));
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a buffer that is too small is worth another try; it doubles from 4096 up to 2 MiB
    // before "/" is returned.
    if (errno != ERANGE || buffer.size() > (1u << 20))
      return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace ferret
