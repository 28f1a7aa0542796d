#pragma once
// Replacing a file's contents without ever leaving it half written, and
// without changing what the file is.
//
// Where it can, the writer puts the new contents into a hidden temporary
// file in the same directory (".<name>.XXXXXX"), flushes it to disk and
// renames it over the old file in one step. A rename makes a new file,
// though, so it is used only when the new file is the old one in all that
// matters: the old file has no second hard link, the directory may be
// written, and the new file can be given the old one's owner, group and
// permission bits. Otherwise (a writable file in a directory the user may
// not write, a file with other names, a file of another user that the user
// may write) the file is written in place: first a copy of its old bytes is
// made and flushed (in the file's directory, else in TMPDIR or /tmp), then
// the file is overwritten and cut to its new length, and the copy is deleted
// once the new contents are on disk. When writing in place fails the old
// bytes are put back from the copy; should even that fail, the copy stays.
//
// When anything fails on the way the temporary file is removed and the old
// file, if there was one, is left as it was. A new file gets 0666 less the
// umask. A file that exists but may not be written is refused, as opening
// it for writing would be. A symbolic link is followed: the file it points
// to is replaced, the link stays.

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

/// The call that flushes a written file to disk (::fsync by default): the
/// new file before its rename, and in place the copy of the old bytes before
/// the file is overwritten and the file before the copy goes, and the
/// directory after a rename, so that the new name itself is on disk. Without
/// it a crash soon after can leave an empty or partial file under the old
/// name, or the old file back.
/// Tests replace it to see each flush happen and to make one fail.
using FileSyncCall = int (*)(int fd);

/// Makes sync the flush of the writes that follow; returns the one it replaces.
FileSyncCall replaceFileSync(FileSyncCall sync);

}  // namespace ferret
