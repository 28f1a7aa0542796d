/*
 * Turns menu commands into calls on the edit windows; the dialog ports go in before the clipboard
 * window is made, so it can already report failures.
 */
#include "editor/ui/editor_commands.h"

#include <string>

#include "editor/ui/edit_window.h"
#include "editor/ui/editor_dialog_ports.h"
#include "ui/file_dialog.h"

namespace ferret {

void createClipboardWindow() {
  installEditorDialogPorts();
  makeClipboardWindow();
}

void newEditor() {
  openEditWindow(nullptr, true);
}

void openFile() {
  std::string name = "*.*";
  // Any answer but cancel opens what the dialog left in name.
  if (runFileDialog("*.*", "Open file", "~N~ame", FileDialogButton::kOpen, kFileDialogHistory, name, hcOpen) != cmCancel)
    openEditWindow(name.c_str(), true);
}

void showClipboard() {
  TClientEditWindow* window = clipboardWindow();
  if (window == nullptr)
    return;
  window->reveal();
}

}  // namespace ferret
