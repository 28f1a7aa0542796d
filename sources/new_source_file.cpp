/*
 * Saves a new source in a fixed order: the local directory is made if the path lies in it, then
 * the file is written, and only then does the catalogue get its entry. A failure in either of the
 * first two steps shows the same error box and ends the save with -1. Whether the path lies in the
 * local directory is decided by comparing normalised path text, so symbolic links are not
 * resolved.
 */
#include "sources/new_source_file.h"

#include <filesystem>
#include <system_error>

#include "base/error_box.h"
#include "base/file_names.h"
#include "sources/source_catalogue.h"
#include "sources/source_file.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSourceExtension = ".src";

// The directory a file path (or a directory prefix) lies in, made absolute
// against the current directory and without "." and ".." steps.
fs::path containingDirectory(const std::string& path) {
  std::error_code error;
  // The trailing slash matters: "/d/src/" and "/d/src/a.src" both give "/d/src", but "/d/src"
  // gives "/d".
  const fs::path absolute = fs::absolute(fs::path(path), error);
  return (error ? fs::path(path) : absolute).lexically_normal().parent_path();
}

void showSourceFileError(const std::string& path) {
  const std::string format = kSourceFileErrorFormat;
  const std::size_t slot = format.find("%s");
  showErrorBox((format.substr(0, slot) + path + format.substr(slot + 2)).c_str());
}

}  // namespace

std::string newSourceFilePath(std::string_view chosen) {
  return withDefaultExtension(chosen, kSourceExtension);
}

int makeLocalSourceDirectory(const std::string& localDirectory) {
  if (localDirectory.empty())
    return 0;
  const fs::path directory = containingDirectory(localDirectory);
  std::error_code error;
  if (fs::is_directory(directory, error))
    return 0;
  // This call sets error afresh, so a code left by is_directory above does not affect the result.
  fs::create_directories(directory, error);
  return error ? -1 : 0;
}

int prepareLocalSourceDirectory(const std::string& path, const std::string& localDirectory) {
  if (path.empty() || localDirectory.empty() || containingDirectory(path) != containingDirectory(localDirectory))
    return 0;
  return makeLocalSourceDirectory(localDirectory);
}

int saveNewSource(const std::string& path, const SourceFields& fields, const std::string& localDirectory) {
  if (prepareLocalSourceDirectory(path, localDirectory) != 0 ||
      writeSourceFile(path.c_str(), fields.name.c_str(), fields.database.c_str(), fields.port.c_str(),
                      fields.server.c_str()) != 0) {
    showSourceFileError(path);
    return -1;
  }
  addCatalogueEntry(fields.name.c_str(), fields.database.c_str(), fields.port.c_str(), fields.server.c_str(),
                    path.c_str());
  return 0;
}

}  // namespace ferret
