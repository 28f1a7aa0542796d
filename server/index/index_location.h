#pragma once
// Where the index of a served directory lives: one Xapian database per
// database name and directory under the index directory, by default
// $XDG_CACHE_HOME/ferret-server/ (~/.cache/ferret-server/ when it is unset).
//
// Its name is the database name, with every byte outside [A-Za-z0-9_-]
// written as %XX (so no name climbs out of the index directory), a "-" and
// 16 hexadecimal digits of a hash of the absolute directory. Servers that
// serve different directories under the same name (two checkouts, two
// users of one cache) so never share an index: each would rebuild it under
// the other's feet.

#include <filesystem>
#include <string_view>

namespace ferret {

/// The default index directory (from the environment).
std::filesystem::path defaultIndexDirectory();

/// The Xapian database of database name serving directory (absolute) under indexDirectory.
std::filesystem::path indexPathFor(const std::filesystem::path& indexDirectory, std::string_view name,
                                   const std::filesystem::path& directory);

/// True when file is a name indexPathFor makes (NAME-HASH).
bool looksLikeIndexName(std::string_view file);

}  // namespace ferret
