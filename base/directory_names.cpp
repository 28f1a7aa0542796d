/*
 * Collects the entry names that the caller's filter accepts, then sorts them, since readdir
 * promises no order.
 */
#include "base/directory_names.h"

#include <dirent.h>

#include <algorithm>
#include <memory>

namespace ferret {

std::vector<std::string> sortedDirectoryNames(const std::string& directory,
                                              const std::function<bool(std::string_view name)>& keep) {
  std::vector<std::string> names;
  // The handle closes the directory on each way out, including an exception from keep.
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), &::closedir);
  if (!listing)
    return names;
  while (const dirent* item = ::readdir(listing.get())) {
    // The view points into storage that the next readdir may overwrite, so an accepted name is
    // copied.
    const std::string_view name(item->d_name);
    if (name != "." && name != ".." && keep(name))
      names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ferret
