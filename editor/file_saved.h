#pragma once
// The announcement an editor window makes after every save or save-as.
//
// The editor knows nothing of what a saved file means to the rest of the
// program; whoever cares (the shell puts a saved source file back into the
// catalogue) installs a handler. Without one, nothing happens.

#include <functional>
#include <string>

namespace ferret {

/// What runs after a save, with the file's name; called whether the save
/// worked or not, so that a listener can read the file as it is on disk.
using FileSavedHandler = std::function<void(const std::string& fileName)>;

/// Installs the handler and returns the previous one.
FileSavedHandler setFileSavedHandler(FileSavedHandler handler);

/// Calls the installed handler, if any.
void announceFileSaved(const std::string& fileName);

}  // namespace ferret
