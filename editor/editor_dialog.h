#pragma once
// How the editor windows ask the program for messages and dialogs.
//
// An editor window never shows a box of its own: it calls
// editorDialogHandler with a code and the code's argument, and acts on the
// command returned (OK 10, cancel 11, yes 12, no 13).
//
//   code                          argument              shows                                  returns
//   0  kEdOutOfMemory             -                     "Not enough memory for this operation" OK
//   1  kEdReadError               const char* file      "Error reading file <file>."           OK
//   2  kEdWriteError              const char* file      "Error writing file <file>."           OK
//   3  kEdCreateError             const char* file      "Error creating file <file>."          OK
//   4  kEdSaveModify              const char* file      "<file> has been modified. Save?"      yes, no, cancel
//   5  kEdSaveUntitled            -                     nothing                                no
//   6  kEdSaveAs                  std::string* name     file dialog "Save file as" (list 101)  its result
//   7  kEdFind                    FindDialogRecord*     the Find dialog                        its result
//   8  kEdSearchFailed            -                     "Search string not found."             OK
//   9  kEdReplace                 ReplaceDialogRecord*  the Replace dialog                     its result
//   10 kEdReplacePrompt           const ScreenCell*     "Replace this occurence?"              yes, no, cancel
//
// Codes 0-3 and 8 go to the error box (showErrorBox); the texts of codes 1-4
// are cut to 79 characters. The prompt of code 10 is placed where it does
// not cover the cursor (replacePromptBox). Unknown codes give cancel.
//
// The boxes and dialogs themselves are reached through EditorDialogPorts,
// which the editor windows install at start-up; the rules above need no
// terminal and are tested with fakes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/commands.h"
#include "editor/search_dialog_records.h"

namespace ferret {

inline constexpr int kEdOutOfMemory = 0;
inline constexpr int kEdReadError = 1;
inline constexpr int kEdWriteError = 2;
inline constexpr int kEdCreateError = 3;
inline constexpr int kEdSaveModify = 4;
inline constexpr int kEdSaveUntitled = 5;
inline constexpr int kEdSaveAs = 6;
inline constexpr int kEdFind = 7;
inline constexpr int kEdSearchFailed = 8;
inline constexpr int kEdReplace = 9;
inline constexpr int kEdReplacePrompt = 10;

/// The room the message texts of codes 1-4 are composed in, the zero included.
inline constexpr std::size_t kEditorMessageSize = 80;

/// A screen cell, 0-based (column, row of the whole screen).
struct ScreenCell {
  int x = 0;
  int y = 0;
};

/// A box on the screen: 0-based, right and bottom exclusive.
struct ScreenBox {
  int ax = 0;
  int ay = 0;
  int bx = 0;
  int by = 0;
  bool operator==(const ScreenBox&) const = default;
};

/// The desktop on the screen: its first row and its size.
struct DesktopArea {
  int top = 1;  // the menu bar takes row 0
  int width = 80;
  int height = 23;
};

/// What the handler shows things with.
struct EditorDialogPorts {
  /// A box with Yes, No and Cancel at box; returns cmYes, cmNo or cmCancel.
  std::function<Command(std::string_view text, const ScreenBox* box)> confirm;
  /// The "Save file as" dialog with name; returns cmOK or cmCancel.
  std::function<Command(std::string& name)> saveAs;
  std::function<Command(FindDialogRecord& record)> find;
  std::function<Command(ReplaceDialogRecord& record)> replace;
  /// Where the desktop lies now.
  std::function<DesktopArea()> desktop;
};

/// Installs ports and returns the previous ones.
EditorDialogPorts setEditorDialogPorts(EditorDialogPorts ports);

/// Shows or asks what code stands for (table above) and returns the answer.
Command editorDialogHandler(int code, const void* argument);
/// The same for the codes whose argument is changed by the dialog (6, 7, 9).
Command editorDialogHandler(int code, void* argument);

/// Find: the Find dialog (code 7) starts from state; unless cancelled its
/// answer is stored into state (storeFindRecord). True when not cancelled.
bool askFindParameters(SearchState& state);
/// Replace: the same with the Replace dialog (code 9) and storeReplaceRecord.
bool askReplaceParameters(SearchState& state);

/// The message of code 1-4 for fileName, cut to 79 characters; empty for other codes.
std::string editorMessage(int code, std::string_view fileName);

/// Where the replacement prompt goes when the cursor is at cursor: a box 40
/// wide and 7 high, centred, on the desktop's second row; at the desktop's
/// bottom (two rows above its end) when the cursor is not below it.
ScreenBox replacePromptBox(const DesktopArea& desktop, ScreenCell cursor);

}  // namespace ferret
