#pragma once
// Process-wide settings.
//
// The settings are written only during start-up and read afterwards. The
// directory settings are plain prefixes: the scan pattern is the directory
// text followed directly by "*.src", so a directory value must end with its
// separator; nothing adds one. A relative name means whatever the current
// directory is when the name is used, not when it was set.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ferret {

/// Room of a directory setting: 99 characters and the terminator.
inline constexpr std::size_t kDirectorySettingCapacity = 100;
/// Room of a path setting: 255 characters and the terminator.
inline constexpr std::size_t kPathSettingCapacity = 256;

extern char commonSourceDir[kDirectorySettingCapacity];
extern char localSourceDir[kDirectorySettingCapacity];
extern char spoolPath[kPathSettingCapacity];
extern char sourcePattern[kPathSettingCapacity];

/// Replaces the text of setting (capacity bytes of room) with value, cut to
/// capacity - 1 characters.
void setSetting(char* setting, std::size_t capacity, std::string_view value);

}  // namespace ferret
