/*
 * Lets the user type a source's four texts and closes with cmOK only when checkSourceFields has no
 * complaint. setData and getData carry the texts between a SourceFields record and the input
 * lines. Save and Enter both lead to cb_save, which checks the texts and either ends the dialog or
 * sends the focus to the field at fault. Cancel ends it with cmCancel and checks nothing.
 */
#include "sources/ui/source_dialog.h"

#include "base/error_box.h"
#include "ui/signal_names.h"
#include "ui/window_bounds.h"

namespace ferret {

using finalcut::FString;

namespace {

// Focuses line and shows its cursor. A line that had the focus before a
// message box gets it back without its cursor; moving the focus away and
// back shows it again.
void focusLine(finalcut::FLineEdit& line, finalcut::FWidget& elsewhere) {
  if (line.hasFocus())
    elsewhere.setFocus();
  line.setFocus();
  line.redraw();
}

}  // namespace

TSourceDialog::TSourceDialog(finalcut::FWidget* parent, const TileRect& bounds, const FString& title)
    : TRecordDialog<SourceFields>(parent), bounds_(bounds) {
  setText(title);
  serverLabel_.setAccelWidget(&serverInput_);  // a click on a label focuses its line
  portLabel_.setAccelWidget(&portInput_);
  databaseLabel_.setAccelWidget(&databaseInput_);
  nameLabel_.setAccelWidget(&nameInput_);
  // The input lines share the Save button's handler, so Enter cannot get round the check.
  for (TInputLine* input : {&serverInput_, &portInput_, &databaseInput_, &nameInput_})
    input->addCallback(signal::kActivate, this, &TSourceDialog::cb_save);
  saveButton_.addCallback(signal::kClicked, this, &TSourceDialog::cb_save);
  cancelButton_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
  nameInput_.setFocus();
  setHelpContext(hcCreateSource);
}

void TSourceDialog::initLayout() {
  setGeometry(windowPosition(bounds_), windowSize(bounds_), false);
  placeControl(serverInput_, 14, 5, 40, 6);
  placeControl(serverLabel_, 1, 5, 13, 6);
  placeControl(portInput_, 14, 7, 21, 8);
  placeControl(portLabel_, 1, 7, 13, 8);
  placeControl(databaseInput_, 14, 9, 40, 10);
  placeControl(databaseLabel_, 1, 9, 13, 10);
  placeButton(saveButton_, 8, 12, 18, 14);
  placeButton(cancelButton_, 26, 12, 36, 14);
  // The position on screen is set here, apart from the Tab order, which follows the members'
  // declaration: the name is declared last but stands on row 3, above the server on row 5.
  placeControl(nameInput_, 14, 3, 40, 4);
  placeControl(nameLabel_, 1, 3, 13, 4);
  FDialog::initLayout();
}

void TSourceDialog::setData(const SourceFields& fields) {
  nameInput_.setBytes(fields.name);
  serverInput_.setBytes(fields.server);
  portInput_.setBytes(fields.port);
  databaseInput_.setBytes(fields.database);
}

void TSourceDialog::getData(SourceFields& fields) const {
  fields.name = nameInput_.text();
  fields.server = serverInput_.text();
  fields.port = portInput_.text();
  fields.database = databaseInput_.text();
}

TInputLine& TSourceDialog::lineOf(SourceField field) {
  switch (field) {
    case SourceField::kName: return nameInput_;
    case SourceField::kServer: return serverInput_;
    case SourceField::kPort: return portInput_;
    case SourceField::kDatabase: return databaseInput_;
  }
  // Reached only with a value outside the enumeration, since the switch names all four fields; it
  // keeps the function from ending without a result.
  return nameInput_;
}

void TSourceDialog::cb_save() {
  // A local record takes the texts for checking, so a refused save changes nothing outside the
  // dialog.
  SourceFields fields;
  getData(fields);
  if (const auto problem = checkSourceFields(fields)) {
    showErrorBox(problem->message.c_str());
    // Comes after the error box, which disturbs the focus and the cursor. saveButton_ holds the
    // focus for a moment when the line at fault already had it, as after Enter in that line.
    focusLine(lineOf(problem->field), saveButton_);
    return;
  }
  endModal(cmOK);
}

}  // namespace ferret
