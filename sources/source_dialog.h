#pragma once
// The source dialog: a new source's name, server, port and database.
//
// Four input lines of at most kSourceFieldLimit characters with their labels,
// and the buttons Save and Cancel. The focus starts in Source Name; Tab goes
// on through Server, Port, Database, Save and Cancel. Save (or Enter in an
// input line) checks the fields: a problem is shown in an error box naming
// the field, and the dialog stays open with that field focused and
// everything typed kept.

#include <final/final.h>

#include "app/ui/modal_dialog.h"
#include "sources/source_fields.h"

namespace ferret {

/// Where and how large a control is, in the cells of its window as a window
/// with a one-cell frame counts them: (left, top) inclusive, (right, bottom)
/// exclusive, row 0 and column 0 being the frame.
struct CellBounds {
  int left;
  int top;
  int right;
  int bottom;
};

/// The source dialog, run once by createSource.
class TSourceDialog final : public TRecordDialog<SourceFields> {
 public:
  /// A dialog at bounds on the desktop with title.
  TSourceDialog(finalcut::FWidget* parent, CellBounds bounds, const finalcut::FString& title);

  void setData(const SourceFields& fields) override;
  void getData(SourceFields& fields) const override;

 private:
  void initLayout() override;
  void cb_save();
  finalcut::FLineEdit& lineOf(SourceField field);

  CellBounds bounds_;
  // In Tab order; the source name comes last and takes the focus first. A
  // label comes before its input line: an input line tells its label when it
  // is destroyed, so the label must still exist then.
  finalcut::FLabel serverLabel_{"Server", this};
  finalcut::FLineEdit serverInput_{this};
  finalcut::FLabel portLabel_{"Port", this};
  finalcut::FLineEdit portInput_{this};
  finalcut::FLabel databaseLabel_{"Database", this};
  finalcut::FLineEdit databaseInput_{this};
  finalcut::FButton saveButton_{"&Save", this};
  finalcut::FButton cancelButton_{"Cancel", this};
  finalcut::FLabel nameLabel_{"Source Name", this};
  finalcut::FLineEdit nameInput_{this};
};

}  // namespace ferret
