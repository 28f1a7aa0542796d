#include "app/ui/change_dir_dialog.h"

#include <unistd.h>

#include "app/directory_listing.h"
#include "base/error_box.h"
#include "desktop/display_text.h"
#include "desktop/help_contexts.h"
#include "desktop/history_list.h"
#include "ui/signal_names.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr std::size_t kDialogWidth = 56;
constexpr std::size_t kDialogHeight = 18;

finalcut::FString screenText(const std::string& text) {
  return finalcut::FString(toDisplayText(text));
}

// The input line's text back as the program's 8-bit (UTF-8) text.
std::string programText(const finalcut::FString& text) {
  return text.toString();
}

}  // namespace

TChDirDialog::TChDirDialog(finalcut::FWidget* parent) : TModalDialog(parent) {
  setHelpContext(hcChangeDir);
  setText("Change Directory");
  directoryInput_.setLabelText("Directory &name");
  directoryInput_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Above);
  for (const std::string& directory : historyItems(kChangeDirHistory))
    directoryInput_.insert(screenText(directory));
  directoryList_.addCallback(signal::kClicked, this, &TChDirDialog::cb_enterEntry);
  okButton_.setText("&OK");
  okButton_.addCallback(signal::kClicked, this, &TChDirDialog::cb_ok);
  cancelButton_.setText("Cancel");
  cancelButton_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
  showDirectory(currentDirectory());
  directoryList_.setFocus();  // moving through the tree is the common use; Tab reaches the input line
}

void TChDirDialog::initLayout() {
  const int x = 1 + static_cast<int>((getDesktopWidth() - std::min(kDialogWidth, getDesktopWidth())) / 2);
  const int y = 1 + static_cast<int>((getDesktopHeight() - std::min(kDialogHeight, getDesktopHeight())) / 2);
  setGeometry(FPoint{x, y}, FSize{kDialogWidth, kDialogHeight}, false);
  directoryInput_.setGeometry(FPoint{2, 2}, FSize{kDialogWidth - 6, 1});
  pathLabel_.setGeometry(FPoint{2, 4}, FSize{kDialogWidth - 6, 1});
  directoryList_.setGeometry(FPoint{2, 5}, FSize{kDialogWidth - 18, kDialogHeight - 8});
  okButton_.setGeometry(FPoint{static_cast<int>(kDialogWidth) - 14, 5}, FSize{10, 1});
  cancelButton_.setGeometry(FPoint{static_cast<int>(kDialogWidth) - 14, 8}, FSize{10, 1});
  FDialog::initLayout();
}

void TChDirDialog::showDirectory(const std::string& directory) {
  shown_ = directory;
  directoryInput_.setText(screenText(directory));
  pathLabel_.setText(screenText("Directories of " + directory));
  directoryList_.clear();
  entries_ = listSubdirectories(directory);
  for (const std::string& entry : entries_)
    directoryList_.insert(screenText(entry));
  directoryList_.redraw();
  directoryInput_.redraw();
  pathLabel_.redraw();
}

void TChDirDialog::cb_enterEntry() {
  const std::size_t current = directoryList_.currentItem();  // 1-based
  if (current == 0 || current > entries_.size())
    return;
  showDirectory(enterDirectory(shown_, entries_[current - 1]));
}

void TChDirDialog::cb_ok() {
  const std::string target = resolveDirectory(shown_, programText(directoryInput_.getText()));
  if (chdir(target.c_str()) != 0) {
    showErrorBox(kInvalidDirectoryMessage);
    return;
  }
  recordHistory(kChangeDirHistory, target);
  endModal(cmOK);
}

}  // namespace ferret
