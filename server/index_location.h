#pragma once
// Where the index of a served directory lives: one Xapian database per
// database name under the index directory, by default
// $XDG_CACHE_HOME/ferret-server/ (~/.cache/ferret-server/ when it is unset).
// The name is written with every byte outside [A-Za-z0-9_-] as %XX, so any
// name gives one plain file name of its own and none climbs out of the
// directory.

#include <filesystem>
#include <string_view>

namespace ferret {

/// The default index directory (from the environment).
std::filesystem::path defaultIndexDirectory();

/// The Xapian database of database name under indexDirectory.
std::filesystem::path indexPathFor(const std::filesystem::path& indexDirectory, std::string_view name);

}  // namespace ferret
