/*
 * Picks the default index directory from the environment and turns a database name into one path
 * component; nothing is created on disk here.
 */
#include "server/index_location.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ferret {

std::filesystem::path defaultIndexDirectory() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // An empty or relative value is passed over, so the result does not depend on the working
  // directory.
  if (cache != nullptr && cache[0] == '/')
    return std::filesystem::path(cache) / "ferret-server";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".cache" / "ferret-server";
  return std::filesystem::temp_directory_path() / "ferret-server";
}

std::filesystem::path indexPathFor(const std::filesystem::path& indexDirectory, std::string_view name) {
  std::string file;
  for (const char c : name) {
    // Where char is signed, a byte above 0x7F would otherwise be negative and print as more than
    // two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '_' ||
        c == '-') {
      file += c;
    } else {
      // Room for the percent sign, two digits and the terminator: a slash, byte 0x2F, becomes %2F.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      file += escaped;
    }
  }
  return indexDirectory / file;
}

}  // namespace ferret
