#pragma once
// A source description file saved from an editor window goes back into the
// catalogue.
//
// After every save or save-as of a file whose name contains ".src" in any
// letter case (also NOTES.SRC.BAK), the file is read into the source
// catalogue, replacing a source of the same database, and cmRefreshSources
// is broadcast so that the question windows list the sources anew. This
// happens whether the save worked or not: the catalogue then matches the
// file as it is on disk.

#include <string_view>

namespace ferret {

/// Whether fileName contains ".src" in any letter case.
bool isSourceFileName(std::string_view fileName);

/// The re-read and broadcast described above, for a source file name;
/// nothing for other names.
void refreshSavedSource(const char* fileName);

}  // namespace ferret
