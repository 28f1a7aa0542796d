#pragma once
// Writing the source file of a source made in the source dialog.
//
// The file gets ".src" when its name has no extension, since only such files
// are read at start-up. The local source directory may not exist yet on a new
// machine: it is made, with its parents, before the first source is saved in
// it (the file dialog that proposes it can then list it). Any other missing
// directory is an error, as the user chose it.

#include <string>
#include <string_view>

#include "sources/source_fields.h"

namespace ferret {

/// The message shown when a new source file cannot be written; %s is the path.
inline constexpr const char* kSourceFileErrorFormat = "Error creating sourcefile '%s'";

/// The path a new source file is written to: chosen, with ".src" added when
/// its name has no extension.
std::string newSourceFilePath(std::string_view chosen);

/// Makes the directory of localDirectory (a prefix ending in '/') with its
/// parents when it does not exist; 0 when it exists now, -1 when it could not
/// be made.
int makeLocalSourceDirectory(const std::string& localDirectory);

/// makeLocalSourceDirectory when the file path lies directly in
/// localDirectory; 0 when nothing was needed or the directory was made, -1
/// when it could not be made.
int prepareLocalSourceDirectory(const std::string& path, const std::string& localDirectory);

/// Writes fields as the source file path (making the local source directory
/// first when needed) and enters the source into the catalogue. When the file
/// cannot be written, shows kSourceFileErrorFormat with the path and returns
/// -1, leaving the catalogue as it was; 0 on success.
int saveNewSource(const std::string& path, const SourceFields& fields, const std::string& localDirectory);

}  // namespace ferret
