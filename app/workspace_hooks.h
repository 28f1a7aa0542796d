#pragma once
// The application's calls into the windows of other parts of the program.
//
// The shell owns the menus and commands; the question workspace, the editor
// and the source dialogs set these hooks when they are linked in. An empty
// hook makes its command do nothing (no window opens).

#include <functional>

namespace ferret {

/// What the application calls for the commands that open other parts' windows.
struct WorkspaceHooks {
  std::function<void()> newQuestion;     // cmNewQuestion (202) and the first idle cycle
  std::function<void()> openQuestion;    // cmOpenQuestion (203)
  std::function<void()> newEditor;       // cmNewEditor (101)
  std::function<void()> openFile;        // cmOpenFile (200)
  std::function<void()> showClipboard;   // cmShowClipboard (105)
  std::function<void()> editSource;      // cmEditSource (214)
  std::function<void()> createSource;    // cmCreateSource (215)
  std::function<void()> applicationBuilt;  // once, after the menus and gadgets exist (clipboard window)
};

/// The program's hooks.
WorkspaceHooks& workspaceHooks();

/// Calls hook when it is set.
inline void callHook(const std::function<void()>& hook) {
  if (hook)
    hook();
}

}  // namespace ferret
