#pragma once
// File names typed into file dialogs.

#include <string>
#include <string_view>

namespace ferret {

/// path with extension (".qst", ".src") appended when its last component has
/// none. A dot that begins the component (a hidden file's name) is no
/// extension; a path ending in '/' names a directory and is left as it is.
std::string withDefaultExtension(std::string_view path, std::string_view extension);

}  // namespace ferret
