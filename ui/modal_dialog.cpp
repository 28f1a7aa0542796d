/*
 * Runs a dialog and hands back one command, which travels from endModal or onClose through result_
 * to execute.
 */
#include "ui/modal_dialog.h"

#include "ui/window_commands.h"

namespace ferret {
namespace {

// The pointer stays null until setDialogParent writes through this reference.
finalcut::FWidget*& parentWidget() {
  static finalcut::FWidget* parent = nullptr;
  return parent;
}

}  // namespace

TModalDialog::TModalDialog(finalcut::FWidget* parent) : FDialog(parent) {
  setModal();
}

Command TModalDialog::execute() {
  // Reset first, so a run that ends without endModal reports cancel.
  result_ = cmCancel;
  exec();
  return result_;
}

void TModalDialog::endModal(Command command) {
  result_ = command;
  done(command == cmCancel ? ResultCode::Reject : ResultCode::Accept);
}

void TModalDialog::onClose(finalcut::FCloseEvent* event) {
  result_ = cmCancel;
  FDialog::onClose(event);
}

Command runModalDialog(std::unique_ptr<TModalDialog> dialog) {
  if (!dialog || !dialog->valid())
    return cmCancel;
  const Command result = dialog->execute();
  // Destroyed before the cursor is restored, so restoreTextCursor cannot choose this dialog as the
  // window to activate.
  dialog.reset();
  restoreTextCursor();
  return result;
}

finalcut::FWidget* dialogParent() {
  return parentWidget();
}

void setDialogParent(finalcut::FWidget* parent) {
  parentWidget() = parent;
}

}  // namespace ferret
