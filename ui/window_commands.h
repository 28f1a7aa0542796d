#pragma once
// The Windows menu's commands over the desktop's windows.
//
// The windows are the toolkit's dialogs on the desktop (question windows,
// editor windows); the menu bar, the status line and the gadgets are not
// among them. Tile and Cascade arrange every visible window over the
// desktop's area between the menu bar and the status line: a Tileable window
// (an editor window) takes the whole of its place, a window of a fixed size
// (a question window) keeps its size at its place's top left corner.

#include <vector>

#include <final/final.h>

namespace ferret {

/// The desktop's dialogs, frontmost first; hidden ones only when asked.
std::vector<finalcut::FDialog*> desktopWindows(bool includeHidden);

/// Whether there is a desktop window, hidden ones included, to arrange.
bool hasTileableWindow();

/// After the terminal's size changed: every window that now reaches beyond
/// the desktop moves in, and one larger than the desktop is cut to it.
void fitWindowsToDesktop();

void tileWindows();
void cascadeWindows();

/// Brings the backmost window to the front (Next, F6).
void selectNextWindow();
/// Sends the front window behind all others (Previous, Shift-F6).
void selectPreviousWindow();

/// The window in front, or null.
finalcut::FDialog* frontWindow();

/// Zoom and restore the front window, when it can be resized.
void zoomFrontWindow();
/// Keyboard move and resize of the front window (Size/move, Ctrl-F5).
void moveFrontWindow();
/// Closes the front window.
void closeFrontWindow();

/// Makes window the active window in front.
void activateWindow(finalcut::FDialog* window);

/// After a modal dialog or message box has closed: shows the terminal's text
/// cursor again where the focused input line has it. (The toolkit leaves it
/// hidden, also while the user types on.) The window in front, or the modal
/// dialog still open under the closed one, is activated anew and its focused
/// widget drawn.
void restoreTextCursor();

}  // namespace ferret
