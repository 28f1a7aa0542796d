#include "editor/file_saved.h"

#include <utility>

namespace ferret {

namespace {

// One handler for the program: editor windows are made by menu commands and
// by other subsystems, none of which passes an object to every window.
FileSavedHandler& installedHandler() {
  static FileSavedHandler handler;
  return handler;
}

}  // namespace

FileSavedHandler setFileSavedHandler(FileSavedHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void announceFileSaved(const std::string& fileName) {
  if (const FileSavedHandler& handler = installedHandler())
    handler(fileName);
}

}  // namespace ferret
