#pragma once
// What the change-directory dialog shows and where it goes.

#include <string>
#include <vector>

namespace ferret {

/// The name that stands for the parent directory in the list.
inline constexpr const char* kParentDirectoryEntry = "..";

/// The subdirectories of directory, sorted by name (byte order), with ".."
/// first unless directory is the root. Hidden directories (a leading '.')
/// are listed too; entries that cannot be examined are left out. An
/// unreadable directory gives only "..".
std::vector<std::string> listSubdirectories(const std::string& directory);

/// The absolute, normalised directory that input names when typed while
/// current is shown: relative input is taken from current; "." and ".."
/// components are resolved textually; a leading "~" or "~/" is the HOME
/// directory. Blanks around input are ignored; empty input gives current.
std::string resolveDirectory(const std::string& current, const std::string& input);

/// The directory entry leads to from directory (".." goes up one level).
std::string enterDirectory(const std::string& directory, const std::string& entry);

/// The current working directory, or "/" when it cannot be read.
std::string currentDirectory();

}  // namespace ferret
