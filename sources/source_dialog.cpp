#include "sources/source_dialog.h"

#include "app/base/error_box.h"
#include "app/ui/display_text.h"
#include "app/ui/signal_names.h"
#include "sources/source_catalogue.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

namespace {

constexpr CellBounds kServerBounds{14, 5, 40, 6};
constexpr CellBounds kServerLabelBounds{1, 5, 13, 6};
constexpr CellBounds kPortBounds{14, 7, 21, 8};
constexpr CellBounds kPortLabelBounds{1, 7, 13, 8};
constexpr CellBounds kDatabaseBounds{14, 9, 40, 10};
constexpr CellBounds kDatabaseLabelBounds{1, 9, 13, 10};
constexpr CellBounds kSaveBounds{8, 12, 18, 14};
constexpr CellBounds kCancelBounds{26, 12, 36, 14};
constexpr CellBounds kNameBounds{14, 3, 40, 4};
constexpr CellBounds kNameLabelBounds{1, 3, 13, 4};

FSize sizeOf(const CellBounds& bounds) {
  return FSize{static_cast<std::size_t>(bounds.right - bounds.left),
               static_cast<std::size_t>(bounds.bottom - bounds.top)};
}

// The toolkit draws a dialog's title bar as a row of its own above the top
// edge of the frame; the dialog grows by that row downwards and the controls
// keep their cells within the frame, which the toolkit counts from 1.
void place(finalcut::FWidget& widget, const CellBounds& bounds) {
  widget.setGeometry(FPoint{bounds.left, bounds.top}, sizeOf(bounds));
}

// A button's bounds include its shadow: one column and one row.
void placeButton(finalcut::FButton& button, const CellBounds& bounds) {
  button.setGeometry(FPoint{bounds.left, bounds.top},
                     FSize{static_cast<std::size_t>(bounds.right - bounds.left - 1), 1});
}

// Focuses line and shows its cursor. A line that had the focus before a
// message box gets it back without its cursor; moving the focus away and
// back shows it again.
void focusLine(finalcut::FLineEdit& line, finalcut::FWidget& elsewhere) {
  if (line.hasFocus())
    elsewhere.setFocus();
  line.setFocus();
  line.redraw();
}

FString screenText(const std::string& text) {
  return FString(toDisplayText(text));
}

void setupInput(finalcut::FLineEdit& input, finalcut::FLabel& label) {
  input.setMaxLength(kSourceFieldLimit);
  input.unsetShadow();  // input lines are flat, as in the other dialogs
  label.setAccelWidget(&input);
}

}  // namespace

TSourceDialog::TSourceDialog(finalcut::FWidget* parent, CellBounds bounds, const FString& title)
    : TRecordDialog<SourceFields>(parent), bounds_(bounds) {
  setText(title);
  setupInput(serverInput_, serverLabel_);
  setupInput(portInput_, portLabel_);
  setupInput(databaseInput_, databaseLabel_);
  setupInput(nameInput_, nameLabel_);
  for (finalcut::FLineEdit* input : {&serverInput_, &portInput_, &databaseInput_, &nameInput_})
    input->addCallback(signal::kActivate, this, &TSourceDialog::cb_save);
  saveButton_.addCallback(signal::kClicked, this, &TSourceDialog::cb_save);
  cancelButton_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
  nameInput_.setFocus();
}

void TSourceDialog::initLayout() {
  const CellBounds& b = bounds_;
  // The desktop's cells are counted from its top-left corner, 0-based.
  const FSize size = sizeOf(b);
  setGeometry(FPoint{b.left + 1, b.top + 1}, FSize{size.getWidth(), size.getHeight() + 1}, false);
  place(serverInput_, kServerBounds);
  place(serverLabel_, kServerLabelBounds);
  place(portInput_, kPortBounds);
  place(portLabel_, kPortLabelBounds);
  place(databaseInput_, kDatabaseBounds);
  place(databaseLabel_, kDatabaseLabelBounds);
  placeButton(saveButton_, kSaveBounds);
  placeButton(cancelButton_, kCancelBounds);
  place(nameInput_, kNameBounds);
  place(nameLabel_, kNameLabelBounds);
  FDialog::initLayout();
}

void TSourceDialog::setData(const SourceFields& fields) {
  nameInput_.setText(screenText(fields.name));
  serverInput_.setText(screenText(fields.server));
  portInput_.setText(screenText(fields.port));
  databaseInput_.setText(screenText(fields.database));
}

void TSourceDialog::getData(SourceFields& fields) const {
  fields.name = nameInput_.getText().toString();
  fields.server = serverInput_.getText().toString();
  fields.port = portInput_.getText().toString();
  fields.database = databaseInput_.getText().toString();
}

finalcut::FLineEdit& TSourceDialog::lineOf(SourceField field) {
  switch (field) {
    case SourceField::kName: return nameInput_;
    case SourceField::kServer: return serverInput_;
    case SourceField::kPort: return portInput_;
    case SourceField::kDatabase: return databaseInput_;
  }
  return nameInput_;
}

void TSourceDialog::cb_save() {
  SourceFields fields;
  getData(fields);
  if (const auto problem = checkSourceFields(fields)) {
    showErrorBox(problem->message.c_str());
    focusLine(lineOf(problem->field), saveButton_);
    return;
  }
  endModal(cmOK);
}

}  // namespace ferret
