/*
 * Decides where indexes live: a base directory from the environment, and in it a name built from
 * the database name and a hash of the served directory. looksLikeIndexName tests for the form of
 * such names, so it must change together with indexPathFor.
 */
#include "server/index/index_location.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ferret {

std::filesystem::path defaultIndexDirectory() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative or empty value is passed over, so the place does not depend on the working
  // directory.
  if (cache != nullptr && cache[0] == '/')
    return std::filesystem::path(cache) / "ferret-server";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "ferret-server";
  return std::filesystem::temp_directory_path() / "ferret-server";
}

std::filesystem::path indexPathFor(const std::filesystem::path& indexDirectory, std::string_view name,
                                   const std::filesystem::path& directory) {
  std::string file;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '_' ||
        c == '-') {
      file += c;
    } else {
      char escaped[4];
      // "my docs" becomes "my%20docs". "%" is escaped too, as "%25", so different names stay
      // different.
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      file += escaped;
    }
  }
  // FNV-1a: the same for the same directory on every start.
  std::uint64_t hash = 14695981039346656037ull;
  // The text of the path is hashed as given: "/srv/docs" and "/srv/docs/" get different indexes.
  for (const char c : directory.string())
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
  return indexDirectory / (file + suffix);
}

bool looksLikeIndexName(std::string_view file) {
  constexpr std::size_t kSuffix = 17;  // "-" and 16 hexadecimal digits
  // In "docs-0123456789abcdef" (21 bytes) the "-" is at 21 - 17 = 4. The length test comes first,
  // so the subtraction cannot wrap around.
  if (file.size() <= kSuffix || file[file.size() - kSuffix] != '-')
    return false;
  // Lower case only, as %016llx writes it.
  for (const char c : file.substr(file.size() - kSuffix + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  for (const char c : file.substr(0, file.size() - kSuffix))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '%'))
      return false;
  return true;
}

}  // namespace ferret
