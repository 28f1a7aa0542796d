#pragma once
// Help contexts: the topic numbers of the help file "WAISHELP.HLP".
//
// A view carries the context of the help shown when F1 is pressed while it
// has the focus; 0 means that no topic applies. Numbers 1 to 999 belong to
// the program; the help file may hold further topics (1000 and up) that are
// reached only through cross-references.

#include <cstdint>

namespace ferret {

/// A help context (a topic number of the help file).
using HelpContext = std::uint16_t;

inline constexpr HelpContext hcNoContext = 0;
inline constexpr HelpContext hcNew = 2;
inline constexpr HelpContext hcSystemMenu = 3;
inline constexpr HelpContext hcAbout = 4;
inline constexpr HelpContext hcFileMenu = 5;
inline constexpr HelpContext hcOpen = 6;
inline constexpr HelpContext hcChangeDir = 7;
inline constexpr HelpContext hcDosShell = 8;
inline constexpr HelpContext hcWindowsMenu = 10;
inline constexpr HelpContext hcNext = 11;
inline constexpr HelpContext hcPrevious = 12;
inline constexpr HelpContext hcSizeMove = 13;
inline constexpr HelpContext hcZoom = 14;
inline constexpr HelpContext hcTile = 15;
inline constexpr HelpContext hcCascade = 16;
inline constexpr HelpContext hcClose = 17;
inline constexpr HelpContext hcNewQuestion = 18;
/// A question window (the parts of it without a topic of their own).
inline constexpr HelpContext hcQuestionWindow = 19;
inline constexpr HelpContext hcQueryInput = 20;
inline constexpr HelpContext hcOpenQuestion = 21;
inline constexpr HelpContext hcAvailableList = 22;
inline constexpr HelpContext hcRelevantList = 23;
/// Editor windows (the text in an editor window, the clipboard).
inline constexpr HelpContext hcEditorWindow = 24;
/// The status dialog of a document transfer.
inline constexpr HelpContext hcStatusDialog = 25;
/// An editor window showing a fetched document with the question's words lit.
inline constexpr HelpContext hcLitDocument = 26;
/// The editor's Find and Replace dialogs and its "Save file as" file dialog.
inline constexpr HelpContext hcFind = 27;
inline constexpr HelpContext hcReplace = 28;
inline constexpr HelpContext hcSaveAs = 29;
/// The Create Source dialog and the file dialog that names the new source file.
inline constexpr HelpContext hcCreateSource = 30;
inline constexpr HelpContext hcSaveSourceFile = 31;
/// The file dialog of Sources, Edit a source.
inline constexpr HelpContext hcEditSource = 32;
/// The file dialog of a question window's Save.
inline constexpr HelpContext hcSaveQuestion = 33;
/// The file dialog that names Copy'n'Save's selection file.
inline constexpr HelpContext hcCopyAndSave = 34;
/// The file dialog that saves a fetched document too large or not text.
inline constexpr HelpContext hcSaveDocument = 35;
/// Message boxes and questions (errors, confirmations).
inline constexpr HelpContext hcMessageBox = 36;

/// The first topic number that no view carries.
inline constexpr HelpContext kFirstFreeTopic = 1000;

}  // namespace ferret
