#pragma once
// The message boxes and dialogs behind editorDialogHandler, on FINAL CUT.

namespace ferret {

/// Installs the boxes and dialogs of the text screen as the editor's dialog ports.
void installEditorDialogPorts();

}  // namespace ferret
