/*
 * Connects the editor's dialog hooks to FINAL CUT windows. installEditorDialogPorts fills one
 * record with functions that show a message box, run the file, find and replace dialogs and
 * measure the desktop, then hands it to setEditorDialogPorts.
 */
#include "editor/editor_dialog_ports.h"

#include <final/final.h>

#include "app/ui/display_text.h"
#include "app/ui/file_dialog.h"
#include "app/ui/modal_dialog.h"
#include "editor/editor_dialog.h"
#include "editor/find_dialogs.h"

namespace ferret {
namespace {

using finalcut::FMessageBox;

Command confirmBox(std::string_view text, const ScreenBox* box) {
  FMessageBox message("Information", finalcut::FString(toDisplayText(text)), FMessageBox::ButtonType::Yes,
                      FMessageBox::ButtonType::No, FMessageBox::ButtonType::Cancel, dialogParent());
  if (box != nullptr)
    message.setPos(finalcut::FPoint{box->ax + 1, box->ay + 1}, false);
  switch (message.exec()) {
    case FMessageBox::ButtonType::Yes: return cmYes;
    case FMessageBox::ButtonType::No: return cmNo;
    // Every result other than Yes and No counts as cancel.
    default: return cmCancel;
  }
}

Command saveAsDialog(std::string& name) {
  return runFileDialog("*.*", "Save file as", "~N~ame", FileDialogButton::kOk, kSaveAsHistory, name);
}

DesktopArea desktopArea() {
  const auto* root = finalcut::FApplication::getApplicationObject();
  if (root == nullptr)
    return {};
  const int height = static_cast<int>(root->getDesktopHeight());
  // The third value is the height less two rows, so 25 rows give 23. Heights of 2 or less give 1,
  // so it never reaches zero or goes negative.
  return {1, static_cast<int>(root->getDesktopWidth()), height > 2 ? height - 2 : 1};
}

}  // namespace

void installEditorDialogPorts() {
  EditorDialogPorts ports;
  ports.confirm = confirmBox;
  ports.saveAs = saveAsDialog;
  ports.find = [](FindDialogRecord& record) { return runModalDialog(makeFindDialog(), &record); };
  ports.replace = [](ReplaceDialogRecord& record) { return runModalDialog(makeReplaceDialog(), &record); };
  ports.desktop = desktopArea;
  setEditorDialogPorts(std::move(ports));
}

}  // namespace ferret
