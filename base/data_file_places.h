#pragma once
// Where the program's data files are found: the configuration file, the type
// table and the help file.
//
// A working directory that holds its own copy keeps using it; otherwise the
// user's configuration directory is asked, then the files installed with the
// program. In order:
//   1. the current directory (where the files have always been read from)
//   2. $XDG_CONFIG_HOME/ferret/ (default $HOME/.config/ferret/; left out
//      when neither variable gives an absolute directory)
//   3. the installed data directory: share/ferret/ beside the bin/ directory
//      the program runs from (so a staged or moved installation finds its
//      own files), else share/ferret/ under the install prefix
// Each name is looked up when it is used, so a change of the current
// directory is followed.

#include <string>
#include <vector>

#ifndef FERRET_DATA_DIR
#define FERRET_DATA_DIR "/usr/local/share/ferret"
#endif

namespace ferret {

/// The data directory under the install prefix, without a trailing '/'.
inline constexpr const char* kInstalledDataDir = FERRET_DATA_DIR;

/// The installed data directory in use, ending with '/': share/ferret/ beside
/// the running program's bin/ directory when that exists, else kInstalledDataDir.
std::string installedDataDirectory();

/// The directories looked in, in order, each ending with '/'. firstDirectory
/// replaces "./" as the first place (the type table is read from the
/// directory of the source pattern).
std::vector<std::string> dataFileDirectories(const std::string& firstDirectory = "./");

/// The first of the places that holds a file called name (a regular file that
/// can be opened for reading); the first place's path when none does.
std::string findDataFile(const char* name, const std::string& firstDirectory = "./");

/// "  <place>name" for every place, one per line, for messages about a missing file.
std::string listDataFilePlaces(const char* name, const std::string& firstDirectory = "./");

}  // namespace ferret
