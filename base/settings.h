#pragma once
// Process-wide settings and the two communication buffers.
//
// The settings are written only during start-up and read afterwards. The
// directory settings are plain prefixes: the scan pattern is the directory
// text followed directly by "*.src", so a directory value must end with its
// separator; nothing adds one. A relative name means whatever the current
// directory is when the name is used, not when it was set.
//
// The buffers are allocated once at start-up and never freed: every outgoing
// message is built in requestBuffer, every incoming one received into
// responseBuffer; in both the 25-byte transport header comes first. Their
// sizes are the message capacities of transport/transport_capacity.h.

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

extern std::uint8_t* requestBuffer;   // kRequestBufferSize bytes once allocated
extern std::uint8_t* responseBuffer;  // kResponseBufferSize bytes once allocated

}  // namespace ferret
