/*
 * Holds the process-wide setting buffers, which start as empty strings because static storage is
 * zeroed, and the bounded replacement of their text.
 */
#include "base/settings.h"

#include "base/checked_memory.h"

namespace ferret {

char commonSourceDir[kDirectorySettingCapacity];
char localSourceDir[kDirectorySettingCapacity];
char spoolPath[kPathSettingCapacity];
char sourcePattern[kPathSettingCapacity];

void setSetting(char* setting, std::size_t capacity, std::string_view value) {
  // Emptying the text first turns the append below into a replacement.
  setting[0] = '\0';
  appendBounded(setting, value.data(), value.size(), capacity);
}

}  // namespace ferret
