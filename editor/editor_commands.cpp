#include "editor/editor_commands.h"

#include <string>

#include "app/ui/file_dialog.h"

namespace ferret {

void createClipboardWindow() {}

void newEditor() {}

void openFile() {
  std::string name = "*.*";
  runFileDialog("*.*", "Open file", "~N~ame", FileDialogButton::kOpen, kFileDialogHistory, name);
}

void showClipboard() {}

}  // namespace ferret
