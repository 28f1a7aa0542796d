#pragma once
// Replacing a file's contents without ever leaving it half written.
//
// The new contents go to a hidden temporary file in the same directory
// (".<name>.XXXXXX"), which is flushed to disk and then renamed over the old
// file in one step. When anything fails on the way the temporary file is
// removed and the old file, if there was one, is left exactly as it was.
//
// The new file gets the old file's permission bits (and its owner and group
// as far as the user may give them), or 0666 less the umask when there was
// none. A file that exists but may not be written is refused,
// as opening it for writing would be. A symbolic link is followed: the file
// it points to is replaced, the link stays.

#include <span>
#include <string_view>

namespace ferret {

/// How a replacement went: written, the new file could not be made (or the
/// old one may not be written), or writing it failed on the way.
enum class AtomicWriteStatus { kWritten, kNotCreated, kNotWritten };

/// Replaces (or creates) the file at path with contents; 0 on success, -1 on failure.
int writeFileAtomically(const char* path, std::string_view contents);

/// The same for contents given in pieces (written one after the other).
AtomicWriteStatus writePiecesAtomically(const char* path, std::span<const std::string_view> pieces);

}  // namespace ferret
