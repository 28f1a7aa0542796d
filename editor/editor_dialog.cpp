/*
 * Routes an editor's numbered requests to the error box, a confirmation or a dialog, and returns
 * the command that answers them. The two editorDialogHandler() overloads divide the codes by
 * whether the dialog writes to its argument, and the mutable one passes the remaining codes to the
 * const one. Confirmations and dialogs go through one shared set of ports, so those must be
 * installed first: an empty confirm or dialog port answers cancel.
 */
#include "editor/editor_dialog.h"

#include <utility>

#include "base/error_box.h"

namespace ferret {
namespace {

constexpr const char* kOutOfMemoryText = "Not enough memory for this operation";
constexpr const char* kSearchFailedText = "Search string not found.";
constexpr const char* kReplacePromptText = "Replace this occurence?";
constexpr int kPromptWidth = 40;
constexpr int kPromptHeight = 7;

EditorDialogPorts& ports() {
  // editorDialogHandler is called from the editor's key callbacks, which have
  // no pointer to the shell: the shell installs the ports here once.
  static EditorDialogPorts current;
  return current;
}

Command showError(const std::string& text) {
  showErrorBox(text.c_str());
  return cmOK;
}

Command confirm(std::string_view text, const ScreenBox* box) {
  return ports().confirm ? ports().confirm(text, box) : cmCancel;
}

const char* fileNameOf(const void* argument) {
  // Making a string_view from a null pointer is undefined, so a missing name becomes an empty one.
  return argument != nullptr ? static_cast<const char*>(argument) : "";
}

Command askReplacement(const void* argument) {
  // Without a cursor or a desktop no position can be computed; the null box leaves the placement
  // to the confirm port.
  if (argument == nullptr || !ports().desktop)
    return confirm(kReplacePromptText, nullptr);
  const ScreenBox box = replacePromptBox(ports().desktop(), *static_cast<const ScreenCell*>(argument));
  return confirm(kReplacePromptText, &box);
}

}  // namespace

EditorDialogPorts setEditorDialogPorts(EditorDialogPorts replacement) {
  // Handing back the old ports lets a caller restore them later.
  return std::exchange(ports(), std::move(replacement));
}

std::string editorMessage(int code, std::string_view fileName) {
  std::string text;
  switch (code) {
    case kEdReadError: text = "Error reading file " + std::string(fileName) + "."; break;
    case kEdWriteError: text = "Error writing file " + std::string(fileName) + "."; break;
    case kEdCreateError: text = "Error creating file " + std::string(fileName) + "."; break;
    case kEdSaveModify: text = std::string(fileName) + " has been modified. Save?"; break;
    default: return {};
  }
  if (text.size() > kEditorMessageSize - 1)
    text.resize(kEditorMessageSize - 1);
  return text;
}

ScreenBox replacePromptBox(const DesktopArea& desktop, ScreenCell cursor) {
  // Desktop coordinates first; the box's top edge is the desktop's row 1.
  ScreenBox box{(desktop.width - kPromptWidth) / 2, 1, 0, 0};
  box.bx = box.ax + kPromptWidth;
  box.by = box.ay + kPromptHeight;
  // On the default desktop the box ends at 8 and this row is 10. A cursor on row 10 or above sends
  // the box to the bottom, screen rows 15 to 21; from row 11 on it stays at the top.
  const int rowBelowBox = box.by + desktop.top + 1;
  if (cursor.y <= rowBelowBox) {
    box.by = desktop.height - 2;
    box.ay = box.by - kPromptHeight;
  }
  return {box.ax, box.ay + desktop.top, box.bx, box.by + desktop.top};
}

bool askFindParameters(SearchState& state) {
  // The dialog edits a copy, so cancelling leaves state untouched.
  FindDialogRecord record = findRecordFrom(state);
  // The argument must stay mutable: the const overload has no case for this code and would answer
  // cancel.
  if (editorDialogHandler(kEdFind, static_cast<void*>(&record)) == cmCancel)
    return false;
  storeFindRecord(record, state);
  return true;
}

bool askReplaceParameters(SearchState& state) {
  ReplaceDialogRecord record = replaceRecordFrom(state);
  if (editorDialogHandler(kEdReplace, static_cast<void*>(&record)) == cmCancel)
    return false;
  storeReplaceRecord(record, state);
  return true;
}

Command editorDialogHandler(int code, const void* argument) {
  switch (code) {
    case kEdOutOfMemory: return showError(kOutOfMemoryText);
    case kEdReadError:
    case kEdWriteError:
    case kEdCreateError: return showError(editorMessage(code, fileNameOf(argument)));
    case kEdSaveModify: return confirm(editorMessage(code, fileNameOf(argument)), nullptr);
    case kEdSaveUntitled: return cmNo;
    case kEdSearchFailed: return showError(kSearchFailedText);
    case kEdReplacePrompt: return askReplacement(argument);
    default: return cmCancel;
  }
}

Command editorDialogHandler(int code, void* argument) {
  switch (code) {
    case kEdSaveAs:
      // Both the argument and the port are checked before use; if either is missing the answer is
      // cancel.
      return argument != nullptr && ports().saveAs ? ports().saveAs(*static_cast<std::string*>(argument)) : cmCancel;
    case kEdFind:
      return argument != nullptr && ports().find ? ports().find(*static_cast<FindDialogRecord*>(argument)) : cmCancel;
    case kEdReplace:
      return argument != nullptr && ports().replace ? ports().replace(*static_cast<ReplaceDialogRecord*>(argument))
                                                    : cmCancel;
    // The cast selects the const overload; without it this function would call itself without end.
    default: return editorDialogHandler(code, static_cast<const void*>(argument));
  }
}

}  // namespace ferret
