#pragma once
// File names typed into file dialogs, and what they name.

#include <string>
#include <string_view>

namespace ferret {

/// path with extension (".qst", ".src") appended when its last component has
/// none. A dot that begins the component (a hidden file's name) is no
/// extension; a path ending in '/' names a directory and is left as it is.
std::string withDefaultExtension(std::string_view path, std::string_view extension);

/// Whether a and b name one and the same file (same device and inode, links
/// followed), e.g. a hard link or another spelling of a path.
bool isSameFile(const std::string& a, const std::string& b);

/// Whether something (a file, a link, even a dangling one) is at path.
bool somethingExistsAt(const std::string& path);

}  // namespace ferret
