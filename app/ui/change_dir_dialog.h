#pragma once
// The change-directory dialog.
//
// An input line with the history of directories chosen before (history
// list 0), the list of the subdirectories of the directory shown, and the
// buttons OK and Cancel. Enter or a double click on a list entry goes into
// that directory (".." one level up) and shows its path in the input line.
// OK makes the input line's directory the current directory (relative
// names are taken from the directory shown); a directory that cannot be
// entered shows "Invalid directory" and the dialog stays open.

#include <string>
#include <vector>

#include <final/final.h>

#include "desktop/help_context_holder.h"
#include "ui/modal_dialog.h"

namespace ferret {

/// The history list of the change-directory dialog.
inline constexpr int kChangeDirHistory = 0;

/// The error shown when the chosen directory cannot be entered.
inline constexpr const char* kInvalidDirectoryMessage = "Invalid directory";

/// The change-directory dialog.
class TChDirDialog final : public TModalDialog {
 public:
  explicit TChDirDialog(finalcut::FWidget* parent);

 private:
  void initLayout() override;
  void showDirectory(const std::string& directory);
  void cb_enterEntry();
  void cb_ok();

  std::string shown_;
  std::vector<std::string> entries_;  // the listed names as the file system has them
  finalcut::FComboBox directoryInput_{this};
  finalcut::FLabel pathLabel_{this};
  finalcut::FListBox directoryList_{this};
  finalcut::FButton okButton_{this};
  finalcut::FButton cancelButton_{this};
};

}  // namespace ferret
