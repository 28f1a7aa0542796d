#pragma once
// The command numbers of the program's event loop.
//
// Every menu item, status-line key and button arrives as one of these 16-bit
// numbers. The framework-standard numbers (quit, close, OK, cancel, ...) keep
// their traditional values, so message-box answers and dialog results can be
// compared with them directly.

#include <cstdint>

namespace ferret {

/// A command of the event loop.
using Command = std::uint16_t;

// Standard commands.
inline constexpr Command cmValid = 0;
inline constexpr Command cmQuit = 1;
inline constexpr Command cmError = 2;
inline constexpr Command cmMenu = 3;
inline constexpr Command cmClose = 4;
inline constexpr Command cmZoom = 5;
inline constexpr Command cmResize = 6;
inline constexpr Command cmNext = 7;
inline constexpr Command cmPrev = 8;
inline constexpr Command cmHelp = 9;
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;

// Standard editor and desktop commands.
inline constexpr Command cmCut = 20;
inline constexpr Command cmCopy = 21;
inline constexpr Command cmPaste = 22;
inline constexpr Command cmUndo = 23;
inline constexpr Command cmClear = 24;
inline constexpr Command cmTile = 25;
inline constexpr Command cmCascade = 26;
inline constexpr Command cmSave = 80;
inline constexpr Command cmSaveAs = 81;
inline constexpr Command cmFind = 82;
inline constexpr Command cmReplace = 83;
inline constexpr Command cmSearchAgain = 84;
/// Broadcast to an editor window whose title must be shown anew.
inline constexpr Command cmUpdateTitle = 523;

// The program's own commands.
inline constexpr Command cmNewEditor = 101;
inline constexpr Command cmChangeDir = 102;
inline constexpr Command cmDosShell = 103;
inline constexpr Command cmShowClipboard = 105;
inline constexpr Command cmOpenFile = 200;
inline constexpr Command cmNewQuestion = 202;
inline constexpr Command cmOpenQuestion = 203;
inline constexpr Command cmRunQuestion = 204;
inline constexpr Command cmSaveQuestion = 205;
inline constexpr Command cmGetDocument = 206;
inline constexpr Command cmAddSource = 207;
inline constexpr Command cmCopyAndSave = 211;
inline constexpr Command cmAbout = 212;
inline constexpr Command cmEditSource = 214;
inline constexpr Command cmCreateSource = 215;
inline constexpr Command cmRefreshSources = 216;
inline constexpr Command cmDeleteSource = 217;
inline constexpr Command cmRelateDocument = 218;
inline constexpr Command cmRemoveRelevant = 219;
inline constexpr Command cmAbortTransfer = 220;
inline constexpr Command cmViewSource = 221;
/// Move to the next or the previous lit word of a fetched document.
inline constexpr Command cmNextMatch = 230;
inline constexpr Command cmPreviousMatch = 231;

/// The commands that exist only while an editor has the focus; the
/// application disables them at start.
inline constexpr Command kEditorCommands[] = {
    cmSave, cmSaveAs, cmCut, cmCopy, cmPaste, cmClear, cmUndo, cmFind, cmReplace, cmSearchAgain,
};

/// The commands that exist only while an editor with lit words has the
/// focus; the application disables them at start.
inline constexpr Command kMatchCommands[] = {cmNextMatch, cmPreviousMatch};

}  // namespace ferret
