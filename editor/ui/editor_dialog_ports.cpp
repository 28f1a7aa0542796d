#include "editor/ui/editor_dialog_ports.h"

#include <optional>

#include <final/final.h>

#include "base/file_names.h"

#include "desktop/display_text.h"
#include "editor/editor_dialog.h"
#include "editor/ui/find_dialogs.h"
#include "ui/confirm_box.h"
#include "ui/file_dialog.h"
#include "ui/modal_dialog.h"

namespace ferret {
namespace {

using finalcut::FMessageBox;

DesktopArea desktopArea();

/// A Yes/No/Cancel box that stays where it is put instead of centring itself.
/// The toolkit's box is taller than the place computed for it (its title bar
/// is a row of its own), so a box at the top keeps its top edge there and a
/// box at the bottom its bottom edge.
class TPlacedMessageBox final : public FMessageBox {
 public:
  TPlacedMessageBox(std::string_view message, const ScreenBox* box)
      : FMessageBox("Information", finalcut::FString(toDisplayText(message)), ButtonType::Yes, ButtonType::No,
                    ButtonType::Cancel, dialogParent()) {
    if (box != nullptr)
      box_ = *box;
    adjustSize();
  }

 private:
  void adjustSize() override {
    FMessageBox::adjustSize();
    if (!box_)
      return;
    const int desktopTop = desktopArea().top;
    const bool atTop = box_->ay <= desktopTop + 1;
    const int top = atTop ? box_->ay : box_->by - static_cast<int>(getHeight());
    // Window positions are 1-based and count from the desktop's first row.
    setPos(finalcut::FPoint{box_->ax + 1, top - desktopTop + 1}, false);
  }

  std::optional<ScreenBox> box_;
};

Command confirmBox(std::string_view text, const ScreenBox* box) {
  TPlacedMessageBox message(text, box);
  switch (message.exec()) {
    case FMessageBox::ButtonType::Yes: return cmYes;
    case FMessageBox::ButtonType::No: return cmNo;
    default: return cmCancel;
  }
}

Command saveAsDialog(std::string& name) {
  // Saving under the window's own file again is no replacement to ask about.
  const std::string current = name;
  const auto check = [current](const std::string& path) {
    return (current != "*.*" && isSameFile(path, current)) || confirmReplacing(path);
  };
  return runFileDialog("*.*", "Save file as", "~N~ame", FileDialogButton::kOk, kSaveAsHistory, name, hcSaveAs, check);
}

DesktopArea desktopArea() {
  const auto* root = finalcut::FApplication::getApplicationObject();
  if (root == nullptr)
    return {};
  const int height = static_cast<int>(root->getDesktopHeight());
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
