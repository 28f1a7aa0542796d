#pragma once
// Walking a database directory for the files to serve.
//
// Names that begin with "." are skipped (hidden files and directories such
// as .git). Directories are walked, regular files taken, anything else (a
// FIFO, a device) left alone. A symbolic link is taken only when it leads
// to a regular file whose fully resolved path lies inside the directory;
// with allowOutsideLinks also when it leads out of it. Every other link is
// skipped with one warning: one that leads outside, nowhere (dangling), in
// a loop, or to a directory (links to directories are never followed).
// Files whose path is longer than the system takes are skipped with a
// warning too.
//
// A directory that cannot be read (no permission, an error while listing,
// one that vanished under the walk is different: it is simply gone) gives a
// warning and is left out, and the walk goes on. Its relative path is
// noted in kept: the documents of an index under a kept path are not
// deleted, since the walk could not see whether their files are still there.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/index/document_preparer.h"
#include "server/index/document_store.h"

namespace ferret {

/// What a walk found.
struct WalkResult {
  std::vector<FoundFile> files;    // sorted by sortKey of their ids
  std::vector<std::string> kept;   // relative paths whose documents stay
  std::string failure;             // why the directory itself cannot be read, if it cannot

  /// True when the document of id stays although the walk did not find it.
  bool keeps(std::string_view id) const;
};

/// Receives one warning line.
using WalkWarning = std::function<void(const std::string& line)>;

/// The files under boundary.root (see above).
WalkResult walkDirectory(const FileBoundary& boundary, const WalkWarning& warn);

}  // namespace ferret
