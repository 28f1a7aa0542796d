#pragma once
// The source catalogue: every source the program knows, in scan order.
//
// Filled at start-up from the common and then the local source directory;
// afterwards it only grows or has entries replaced in place (by new sources
// and by source files saved from an editor). A source is identified by its
// database: a new source whose database equals an existing entry's takes that
// entry's place, so a local source file overrides a common one and, within
// one directory, the file later in name order wins.
//
// The table has no fixed number of slots. Users walk it from index 0 to
// lastIndex() (-1 when empty). Name, database, port and server keep at most
// kSourceFieldLimit characters; the path is kept whole, since a cut path
// would name another file.

#include <cstddef>
#include <string>
#include <vector>

namespace ferret {

/// Longest name, database, port and server text of a source, in characters.
inline constexpr std::size_t kSourceFieldLimit = 127;

/// One source: a database on a WAIS server, and the file it was read from.
struct SourceDescription {
  std::string name;      // shown in lists, used to find the source
  std::string database;  // sent in requests; the source's identity here
  std::string port;      // TCP port, as text
  std::string server;    // host name or dotted address
  std::string path;      // the source description file
};

/// An ordered table of sources; entries are replaced in place, never removed
/// (except by clear(), which a replacing scan uses).
class SourceCatalogue {
 public:
  /// Index of the last entry, -1 when the table is empty.
  int lastIndex() const { return static_cast<int>(entries_.size()) - 1; }
  /// Entry index, 0 <= index <= lastIndex().
  const SourceDescription& entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  const std::vector<SourceDescription>& entries() const { return entries_; }

  /// Puts source in place of the first entry with the same database, or
  /// appends it; returns its index.
  int put(SourceDescription source);
  void clear() { entries_.clear(); }

 private:
  std::vector<SourceDescription> entries_;
};

/// The program's one catalogue.
extern SourceCatalogue sourceCatalogue;

/// Copies the five texts into the catalogue (see SourceCatalogue::put).
void addCatalogueEntry(const char* name, const char* database, const char* port, const char* server,
                       const char* path);

/// Index of the first entry whose name equals name exactly; -1 when none.
int findSourceByName(const char* name);

/// Reads every source file that sourcePattern (a directory prefix followed by
/// "*.src") names, in byte order of the file names, with readSourceFile.
/// When replacing, the catalogue is emptied first. Only regular files whose
/// names end in ".src" (exactly, case-sensitive) and do not begin with '.'
/// are read; a missing directory adds nothing.
void scanSourceDirectory(bool replacing);

}  // namespace ferret
