/*
 * Carries out the editor's window and file actions; showClipboard() does nothing while there is no
 * clipboard window.
 */
#include "editor/editor_commands.h"

#include <string>

#include "app/ui/file_dialog.h"
#include "editor/edit_window.h"
#include "editor/editor_dialog_ports.h"

namespace ferret {

void createClipboardWindow() {
  // Comes first because confirmations are answered with cancel while the dialog ports are empty.
  installEditorDialogPorts();
  makeClipboardWindow();
}

void newEditor() {
  openEditWindow(nullptr, true);
}

void openFile() {
  std::string name = "*.*";
  if (runFileDialog("*.*", "Open file", "~N~ame", FileDialogButton::kOpen, kFileDialogHistory, name) != cmCancel)
    openEditWindow(name.c_str(), true);
}

void showClipboard() {
  TClientEditWindow* window = clipboardWindow();
  if (window == nullptr)
    return;
  window->reveal();
}

}  // namespace ferret
