/*
 * Keeps the global table of sources and fills it from disk. A scan splits the pattern into
 * directory and name prefix, lists the matching files in name order and hands each path to
 * readSourceFile. Entries are keyed by database and replaced in place, so an index stays valid
 * until the table is cleared.
 */
#include "sources/source_catalogue.h"

#include <sys/stat.h>

#include <string_view>

#include "base/directory_names.h"
#include "base/settings.h"
#include "sources/source_file.h"

namespace ferret {

SourceCatalogue sourceCatalogue;

namespace {

// Null becomes an empty text; the limit counts bytes.
std::string field(const char* text) {
  const std::string_view value = text == nullptr ? std::string_view() : std::string_view(text);
  return std::string(value.substr(0, kSourceFieldLimit));
}

constexpr std::string_view kSourceSuffix = ".src";
constexpr std::string_view kSourceWildcard = "*.src";

// Where a scan pattern looks: the directory (up to its last '/', empty for
// the current directory) and the text every file name must start with. The
// part after the last '/' is a literal prefix, so "/src*.src" looks in "/"
// for names beginning with "src", exactly as the wildcard would match.
struct ScanPattern {
  std::string directory;
  std::string namePrefix;
};

// Leaves result untouched when the pattern does not end in "*.src". For "/d/ab*.src" the directory
// is "/d/" and the prefix "ab"; without a slash the directory stays empty.
bool splitPattern(std::string_view pattern, ScanPattern& result) {
  if (pattern.size() < kSourceWildcard.size() ||
      pattern.substr(pattern.size() - kSourceWildcard.size()) != kSourceWildcard)
    return false;
  const std::string_view prefix = pattern.substr(0, pattern.size() - kSourceWildcard.size());
  const std::size_t slash = prefix.rfind('/');
  const std::size_t split = slash == std::string_view::npos ? 0 : slash + 1;
  result.directory = std::string(prefix.substr(0, split));
  result.namePrefix = std::string(prefix.substr(split));
  return true;
}

// The length test keeps prefix and suffix from sharing characters: with prefix "a.s", the name
// "a.src" has 5 characters where 7 are needed, so it does not match.
bool matchesPattern(std::string_view name, const ScanPattern& pattern) {
  return !name.empty() && name.front() != '.' &&
         name.size() >= pattern.namePrefix.size() + kSourceSuffix.size() &&
         name.substr(0, pattern.namePrefix.size()) == pattern.namePrefix &&
         name.substr(name.size() - kSourceSuffix.size()) == kSourceSuffix;
}

// stat follows symbolic links, so a link to a regular file counts; a failed stat does not.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Paths of the matching regular files, in byte order of their names.
std::vector<std::string> listSourceFiles(const ScanPattern& pattern) {
  std::vector<std::string> names =
      sortedDirectoryNames(pattern.directory.empty() ? "." : pattern.directory, [&pattern](std::string_view name) {
        // The name is tested first, so only matching names cost a stat call.
        return matchesPattern(name, pattern) && isRegularFile(pattern.directory + std::string(name));
      });
  // The directory is joined on after sorting; an empty one leaves the bare name, not "./name".
  for (std::string& name : names)
    name = pattern.directory + name;
  return names;
}

}  // namespace

// Sources with an empty database also match each other and share one entry.
int SourceCatalogue::put(SourceDescription source) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].database == source.database) {
      entries_[i] = std::move(source);
      return static_cast<int>(i);
    }
  }
  entries_.push_back(std::move(source));
  return lastIndex();
}

void addCatalogueEntry(const char* name, const char* database, const char* port, const char* server,
                       const char* path) {
  // The database is cut before put compares it, so two that agree in their first 127 bytes are one
  // source.
  sourceCatalogue.put(SourceDescription{field(name), field(database), field(port), field(server),
                                        path == nullptr ? std::string() : std::string(path)});
}

int findSourceByName(const char* name) {
  if (name == nullptr)
    return -1;
  const std::string_view wanted(name);
  const std::vector<SourceDescription>& entries = sourceCatalogue.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == wanted)
      return static_cast<int>(i);
  return -1;
}

void scanSourceDirectory(bool replacing) {
  // Clearing comes before the pattern check, so a replacing scan with an unusable pattern leaves
  // the catalogue empty.
  if (replacing)
    sourceCatalogue.clear();
  ScanPattern pattern;
  if (!splitPattern(sourcePattern, pattern))
    return;
  for (const std::string& path : listSourceFiles(pattern))
    readSourceFile(path.c_str());
}

}  // namespace ferret
