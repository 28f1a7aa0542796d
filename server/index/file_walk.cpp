/*
 * Walks a database directory and collects its regular files, with the stamps an update compares. A
 * Walk recurses from the root: directory() lists names, entry() sorts them by kind and link()
 * decides on symbolic links, all adding to one result. Trouble below the root becomes a warning
 * and does not stop the walk; where files may still exist unseen, the relative path goes into
 * kept, which WalkResult::keeps consults. A root that cannot be opened sets failure instead. The
 * files are sorted at the end, since listings come in no fixed order.
 */
#include "server/index/file_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "server/index/visible_name.h"

namespace ferret {
namespace {

/// Closes a directory listing.
struct ListingCloser {
  void operator()(DIR* listing) const { ::closedir(listing); }
};

/// One walk: the boundary, where warnings go and what was found.
class Walk {
 public:
  Walk(const FileBoundary& boundary, const WalkWarning& warn) : boundary_(boundary), warn_(warn) {}

  /// Lists the directory at relative ("" for the root).
  void directory(const std::string& relative) {
    const std::string path = fullPath(relative);
    const std::unique_ptr<DIR, ListingCloser> listing(::opendir(path.c_str()));
    if (!listing) {
      if (relative.empty())
        result_.failure = std::strerror(errno);
      else if (errno != ENOENT)  // vanished: gone, with its files
        unreadable(relative, std::strerror(errno));
      return;
    }
    std::vector<std::string> subdirectories;
    for (;;) {
      // readdir returns null both at the end and on an error, and only errno tells them apart, so
      // it must be cleared before each call. After an error the entries already taken stay in the
      // result.
      errno = 0;
      const dirent* entry = ::readdir(listing.get());
      if (entry == nullptr) {
        if (errno != 0 && errno != ENOENT)
          unreadable(relative, std::strerror(errno));
        break;
      }
      const std::string name = entry->d_name;
      if (name.empty() || name[0] == '.')
        continue;  // ".", ".." and hidden names
      const std::string child = relative.empty() ? name : relative + "/" + name;
      // The local variable entry hides the method of that name, hence this->.
      if (this->entry(child))
        subdirectories.push_back(child);
    }
    for (const std::string& child : subdirectories)
      directory(child);
  }

  // Moves the result out, so it is called once, after the walk.
  WalkResult take() { return std::move(result_); }

 private:
  std::string fullPath(const std::string& relative) const {
    if (relative.empty())
      return boundary_.root;
    return boundary_.root == "/" ? "/" + relative : boundary_.root + "/" + relative;
  }

  void warn(const std::string& line) const {
    if (warn_)
      warn_(line);
  }

  void unreadable(const std::string& relative, const std::string& why) {
    warn("cannot read directory " + visibleName(fullPath(relative)) + ": " + why +
         "; its documents are kept as they are");
    // An error while listing the root stores "" here, which makes keeps() true for every id.
    result_.kept.push_back(relative);
  }

  /// Takes the entry at relative; true when it is a directory to walk.
  bool entry(const std::string& relative) {
    const std::string path = fullPath(relative);
    // PATH_MAX counts the terminating zero, so a path of exactly that length is already too long.
    if (path.size() >= PATH_MAX) {
      warn("skipped " + visibleName(path) + ": the path is too long");
      return false;
    }
    // lstat describes a link itself; stat would follow it, and link() would never be reached.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) {  // gone since the listing: its document goes too
        warn("skipped " + visibleName(path) + ": " + std::strerror(errno) + "; its document is kept as it is");
        result_.kept.push_back(relative);
      }
      return false;
    }
    if (S_ISDIR(status.st_mode))
      return true;
    if (S_ISLNK(status.st_mode))
      return link(relative, path);
    if (S_ISREG(status.st_mode))
      result_.files.push_back({path, relative, stampOf(status)});
    return false;
  }

  /// Takes the symbolic link at path when it may be served.
  bool link(const std::string& relative, const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) {
      // Saved at once, because building the warning may change errno.
      const int why = errno;
      warn("skipped link " + visibleName(path) + ": " +
           (why == ENOENT ? std::string("it leads nowhere")
            : why == ELOOP ? std::string("it leads round in a loop")
                           : std::string(std::strerror(why))));
      return false;
    }
    if (!boundary_.admits(real.get())) {
      warn("skipped link " + visibleName(path) + ": it leads outside " + visibleName(boundary_.root));
      return false;
    }
    struct stat status {};
    if (::stat(real.get(), &status) != 0) {
      warn("skipped link " + visibleName(path) + ": " + std::strerror(errno));
    } else if (S_ISDIR(status.st_mode)) {
      warn("skipped link " + visibleName(path) + ": it leads to a directory (links to directories are not followed)");
    } else if (S_ISREG(status.st_mode)) {
      // The path and id are those of the link, while the stamp is the target's, so a change to the
      // target shows up as a change of this document.
      result_.files.push_back({path, relative, stampOf(status)});
    }
    // False in every case: a link is never handed back as a directory to walk.
    return false;
  }

  // References to the arguments of walkDirectory, which must outlive the Walk.
  const FileBoundary& boundary_;
  const WalkWarning& warn_;
  WalkResult result_;
};

}  // namespace

bool WalkResult::keeps(std::string_view id) const {
  // A prefix covers itself and what lies below it: "a/b" keeps "a/b" and "a/b/c.txt" but not
  // "a/bc.txt", where the byte after the prefix is no slash.
  for (const std::string& prefix : kept)
    if (prefix.empty() || id == prefix || (id.size() > prefix.size() && id.substr(0, prefix.size()) == prefix &&
                                           id[prefix.size()] == '/'))
      return true;
  return false;
}

WalkResult walkDirectory(const FileBoundary& boundary, const WalkWarning& warn) {
  Walk walk(boundary, warn);
  walk.directory("");
  WalkResult result = walk.take();
  std::sort(result.files.begin(), result.files.end(),
            [](const FoundFile& a, const FoundFile& b) { return sortKey(a.id) < sortKey(b.id); });
  return result;
}

}  // namespace ferret
