#pragma once
// The editor's commands of the File and Edit menus, called by the application.

namespace ferret {

/// Makes the hidden clipboard window; called once, after the application is built.
void createClipboardWindow();

/// cmNewEditor: opens an untitled, visible editor window.
void newEditor();

/// cmOpenFile: asks for a file name and opens that file in an editor window.
void openFile();

/// cmShowClipboard: selects the clipboard window and makes it visible.
void showClipboard();

}  // namespace ferret
