/*
 * Copies a name byte by byte, escaping what could disturb a display.
 */
#include "server/index/visible_name.h"

#include <cstdio>

namespace ferret {

std::string visibleName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && byte != '\\') {
      shown.push_back(c);
      continue;
    }
    // Backslash, 'x', two hex digits and the terminating NUL: five bytes.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
  }
  return shown;
}

}  // namespace ferret
