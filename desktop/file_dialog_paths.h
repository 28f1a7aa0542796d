#pragma once
// What the file dialog lists and what a typed name means, without a terminal.
//
// The dialog shows one directory: its subdirectories first (".." on top,
// then the others by name, each with a trailing '/'), then the files that
// match the wildcard, by name (byte order). Wildcards are shell patterns
// ('*', '?', '[...]') compared without regard to letter case, so "*.SRC"
// lists "notes.src"; "*.*" lists every file, as it did on systems whose
// names always had an extension. Names starting with '.' are listed only
// when the wildcard itself starts with '.'.
//
// A name typed into the dialog is taken from the directory shown when it is
// relative; "~" or "~/" at its start is the HOME directory. It then:
//   - sets a new wildcard when its last component holds a wildcard
//     character (the part before it, if any, is the directory to show);
//   - enters a directory when it names one;
//   - otherwise is the chosen file, whether it exists or not.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferret {

/// One line of the dialog's list.
struct FileDialogEntry {
  std::string name;  // as the file system has it
  bool directory = false;

  bool operator==(const FileDialogEntry&) const = default;
};

/// The entries of directory for wildcard, in the order described above.
std::vector<FileDialogEntry> listFileDialogEntries(const std::string& directory, std::string_view wildcard);

/// Whether name matches wildcard (see the top of this header).
bool matchesWildcard(std::string_view name, std::string_view wildcard);

/// Whether text holds a wildcard character.
bool hasWildcard(std::string_view text);

/// The absolute, normalised path that input names when typed while directory
/// (absolute) is shown; blanks around input are ignored. "." and ".."
/// components are resolved textually; the root's parent is the root.
std::string absolutePath(const std::string& directory, std::string_view input);

/// What a typed name asks for.
struct FileDialogInput {
  enum class Kind { kNothing, kWildcard, kDirectory, kFile };
  Kind kind = Kind::kNothing;
  std::string directory;  // kWildcard, kDirectory: the directory to show
  std::string wildcard;   // kWildcard
  std::string path;       // kFile: the absolute path chosen
};

/// Interprets input typed while directory is shown; blank input asks for nothing.
FileDialogInput interpretFileDialogInput(const std::string& directory, std::string_view input);

/// The question a save asks before it replaces what is at path ("<path>
/// already exists. Replace it?"); none when nothing is there.
std::optional<std::string> replaceQuestion(const std::string& path);

/// The directory part of an absolute path ("/a/b" -> "/a", "/a" -> "/").
std::string parentDirectory(const std::string& path);

/// The last component of a path ("/a/b" -> "b").
std::string lastComponent(const std::string& path);

}  // namespace ferret
