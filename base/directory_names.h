#pragma once
// Listing the names in a directory, for the change-directory dialog and the
// source directory scan.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ferret {

/// The names of the entries of directory for which keep(name) holds, "." and
/// ".." left out, sorted in byte order. An unreadable directory gives none.
std::vector<std::string> sortedDirectoryNames(const std::string& directory,
                                              const std::function<bool(std::string_view name)>& keep);

}  // namespace ferret
