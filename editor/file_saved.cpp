#include "editor/file_saved.h"

#include <utility>

#include "base/handler_slot.h"

namespace ferret {
namespace {

// One handler for the program: editor windows are made by menu commands and
// by other subsystems, none of which passes an object to every window.
HandlerSlot<const std::string&>& fileSaved() {
  static HandlerSlot<const std::string&> slot;
  return slot;
}

}  // namespace

FileSavedHandler setFileSavedHandler(FileSavedHandler handler) {
  return fileSaved().install(std::move(handler));
}

void announceFileSaved(const std::string& fileName) {
  fileSaved().call(fileName);
}

}  // namespace ferret
