#pragma once
// Dialogs made for one modal run.
//
// runModalDialog runs a dialog on the desktop and returns the command that
// ended it: OK 10, cancel 11, yes 12, no 13, or the command of a button.
// Esc and closing the dialog end it with cancel. A dialog with a data record
// (a file name buffer, a find record) loads the record before the run and
// stores it back afterwards unless the run was cancelled.

#include <memory>

#include <final/final.h>

#include "desktop/commands.h"
#include "desktop/help_context_holder.h"

namespace ferret {

/// A dialog run modally once, ended with a command; F1 in it shows its help context.
class TModalDialog : public finalcut::FDialog, public HelpContextHolder {
 public:
  explicit TModalDialog(finalcut::FWidget* parent);

  /// Whether the dialog could be built completely; runModalDialog refuses an invalid one.
  virtual bool valid() const { return true; }

  /// Runs the dialog modally; returns the command that ended it.
  Command execute();

  /// The button that Enter presses from a check box (ui/default_button.h), or null.
  finalcut::FButton* defaultButton() const { return defaultButton_; }

 protected:
  /// Ends the run with command (cmCancel counts as a rejection).
  void endModal(Command command);
  /// Makes button (a member of this dialog) the default button.
  void setDefaultButton(finalcut::FButton& button) { defaultButton_ = &button; }

 private:
  void onClose(finalcut::FCloseEvent* event) override;

  Command result_ = cmCancel;
  finalcut::FButton* defaultButton_ = nullptr;
};

/// A modal dialog that exchanges its fields with a record of type Record.
template <typename Record>
class TRecordDialog : public TModalDialog {
 public:
  using TModalDialog::TModalDialog;
  /// Fills the fields from record.
  virtual void setData(const Record& record) = 0;
  /// Writes the fields into record.
  virtual void getData(Record& record) const = 0;
};

/// Shows the text cursor again after a modal dialog (ui/window_commands.h).
void restoreTextCursor();

/// Runs dialog (null or invalid: cancel, nothing shown) and destroys it.
Command runModalDialog(std::unique_ptr<TModalDialog> dialog);

/// Same with a data record: loaded before the run, stored unless cancelled.
template <typename Record>
Command runModalDialog(std::unique_ptr<TRecordDialog<Record>> dialog, Record* record) {
  if (!dialog || !dialog->valid())
    return cmCancel;
  if (record != nullptr)
    dialog->setData(*record);
  const Command result = dialog->execute();
  if (result != cmCancel && record != nullptr)
    dialog->getData(*record);
  dialog.reset();
  restoreTextCursor();
  return result;
}

/// The widget modal dialogs are made on (the desktop); null before the application exists.
finalcut::FWidget* dialogParent();

/// Sets what dialogParent returns.
void setDialogParent(finalcut::FWidget* parent);

}  // namespace ferret
