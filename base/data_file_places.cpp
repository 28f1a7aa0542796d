/*
 * Builds an ordered list of directories from the caller's first choice, the environment and the
 * location of the running program, then joins a file name to each by plain concatenation. The
 * search and the message about a missing file use the same list, so they agree on places and
 * order. Nothing is cached.
 */
#include "base/data_file_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ferret {

namespace {

constexpr const char* kConfigSubdirectory = "ferret/";

// An unset variable arrives here as null and counts as not absolute.
bool isAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

std::string withSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/')
    directory += '/';
  return directory;
}

// $XDG_CONFIG_HOME/ferret/, or $HOME/.config/ferret/; empty when neither is
// an absolute path (the XDG rules ignore relative values).
std::string userConfigDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (isAbsolute(config))
    return withSlash(config) + kConfigSubdirectory;
  const char* home = std::getenv("HOME");
  if (isAbsolute(home))
    return withSlash(home) + ".config/" + kConfigSubdirectory;
  return {};
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// PREFIX/share/ferret/ for a program at PREFIX/bin/NAME; empty when the
// program's path is unknown or not in a bin/ directory.
std::string dataDirectoryBesideProgram() {
  std::error_code error;
  // The link names the running executable itself, whatever the current directory or PATH. For
  // /opt/f/bin/ferret the result is /opt/f/share/ferret/.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.parent_path().filename() != "bin")
    return {};
  return (program.parent_path().parent_path() / "share" / "ferret").string() + "/";
}

bool isReadableFile(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file counts, while a directory of that
  // name is passed over.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string installedDataDirectory() {
  std::string beside = dataDirectoryBesideProgram();
  if (!beside.empty() && isDirectory(beside))
    return beside;
  // This last resort is returned without a test that it exists.
  return withSlash(kInstalledDataDir);
}

// firstDirectory is taken as it stands and must end with '/': "data" and "x.cnf" would join to
// "datax.cnf".
std::vector<std::string> dataFileDirectories(const std::string& firstDirectory) {
  std::vector<std::string> directories{firstDirectory};
  const std::string user = userConfigDirectory();
  if (!user.empty())
    directories.push_back(user);
  directories.push_back(installedDataDirectory());
  return directories;
}

std::string findDataFile(const char* name, const std::string& firstDirectory) {
  for (const std::string& directory : dataFileDirectories(firstDirectory))
    if (isReadableFile(directory + name))
      return directory + name;
  // A returned path is no proof that the file exists; opening it can still fail.
  return firstDirectory + name;
}

std::string listDataFilePlaces(const char* name, const std::string& firstDirectory) {
  std::string list;
  for (const std::string& directory : dataFileDirectories(firstDirectory)) {
    // The line feed goes between entries, so the list does not end with one.
    if (!list.empty())
      list += '\n';
    list += "  " + directory + name;
  }
  return list;
}

}  // namespace ferret
