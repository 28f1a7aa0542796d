/*
 * Lists a directory for the file dialog and decides whether typed text means a wildcard, a
 * directory or a file. Typed text is trimmed, made absolute against the directory shown and
 * normalised as plain text; the disk is asked afterwards, to tell a directory from a file name.
 * The functions keep no state between calls, so a listing shows the disk as it was during the
 * call.
 */
#include "desktop/file_dialog_paths.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "base/directory_names.h"
#include "base/file_names.h"

namespace ferret {
namespace {

constexpr std::string_view kAllFiles = "*.*";
constexpr std::string_view kBlanks = " \t";

bool isDirectory(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a directory counts as one, and a dangling link fails
  // here and in isRegularFile.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string joinPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/')
    path += '/';
  path += name;
  return path;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  // The result is a view into text and must not outlive it. For "  a b " first is 2 and the last
  // non-blank is 4, giving the 3 characters "a b".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  // A HOME that is unset or not absolute falls back to the root, so the paths built on it stay
  // absolute.
  return home != nullptr && *home == '/' ? home : "/";
}

// Resolves "." and ".." in an absolute path without looking at the disk.
std::string normalised(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t position = 0;
  // Splits at each '/': "/a/./b/../c" leaves a and c, giving "/a/c". Empty parts from leading,
  // doubled or trailing slashes are dropped, and ".." with nothing left to remove stays at the
  // root.
  while (position <= path.size()) {
    std::size_t end = path.find('/', position);
    if (end == std::string_view::npos)
      end = path.size();
    const std::string_view part = path.substr(position, end - position);
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    position = end + 1;
  }
  std::string result;
  for (std::string_view part : parts) {
    result += '/';
    result += part;
  }
  return result.empty() ? "/" : result;
}

}  // namespace

bool hasWildcard(std::string_view text) {
  return text.find_first_of("*?[") != std::string_view::npos;
}

bool matchesWildcard(std::string_view name, std::string_view wildcard) {
  // As a shell pattern "*.*" demands a dot and would miss "Makefile", so it is widened to "*".
  if (wildcard == kAllFiles || wildcard.empty())
    wildcard = "*";
  const std::string pattern(wildcard);
  const std::string text(name);
  // FNM_PERIOD stops a leading '*' or '?' from matching the dot of a hidden name; ".*" still finds
  // it.
  return ::fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

std::vector<FileDialogEntry> listFileDialogEntries(const std::string& directory, std::string_view wildcard) {
  std::vector<FileDialogEntry> directories;
  std::vector<FileDialogEntry> files;
  const std::vector<std::string> names = sortedDirectoryNames(directory, [](std::string_view) { return true; });
  for (const std::string& name : names) {
    const std::string path = joinPath(directory, name);
    if (isDirectory(path)) {
      // Hidden directories are skipped whatever the wildcard, which applies to files alone.
      // Entries that are neither directory nor regular file are left out.
      if (name.front() != '.')
        directories.push_back({name, true});
    } else if (isRegularFile(path) && matchesWildcard(name, wildcard)) {
      files.push_back({name, false});
    }
  }
  std::vector<FileDialogEntry> entries;
  if (directory != "/")
    entries.push_back({"..", true});
  // Both vectors were filled in the order of the sorted names, so each group is still sorted after
  // joining.
  entries.insert(entries.end(), directories.begin(), directories.end());
  entries.insert(entries.end(), files.begin(), files.end());
  return entries;
}

std::string absolutePath(const std::string& directory, std::string_view input) {
  const std::string_view name = trimmed(input);
  if (name == "~")
    return normalised(homeDirectory());
  if (name.starts_with("~/"))
    return normalised(joinPath(homeDirectory(), name.substr(2)));
  if (name.starts_with('/'))
    return normalised(name);
  // "~name" without a slash also lands here, as an ordinary name below directory. Empty input
  // gives directory itself, normalised.
  return normalised(joinPath(directory, name));
}

std::string parentDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0)
    return "/";
  return path.substr(0, slash);
}

std::string lastComponent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileDialogInput interpretFileDialogInput(const std::string& directory, std::string_view input) {
  FileDialogInput result;
  const std::string_view name = trimmed(input);
  if (name.empty())
    return result;
  const std::size_t slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Tested before the disk is asked, so an existing file with '[' in its name is still read as a
  // wildcard. Wildcard characters in earlier components are taken literally.
  if (hasWildcard(last)) {
    result.kind = FileDialogInput::Kind::kWildcard;
    result.wildcard = std::string(last);
    const std::string_view head = slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
    result.directory = head.empty() ? directory : absolutePath(directory, head);
    return result;
  }
  const std::string path = absolutePath(directory, name);
  if (isDirectory(path)) {
    result.kind = FileDialogInput::Kind::kDirectory;
    result.directory = path;
    return result;
  }
  result.kind = FileDialogInput::Kind::kFile;
  result.path = path;
  return result;
}

std::optional<std::string> replaceQuestion(const std::string& path) {
  if (!somethingExistsAt(path))
    return std::nullopt;
  return path + " already exists. Replace it?";
}

}  // namespace ferret
