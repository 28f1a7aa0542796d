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

#include "desktop/tile_geometry.h"
#include "sources/source_catalogue.h"
#include "sources/source_fields.h"
#include "ui/input_line.h"
#include "ui/modal_dialog.h"

namespace ferret {

/// The source dialog, run once by createSource.
class TSourceDialog final : public TRecordDialog<SourceFields> {
 public:
  /// A dialog at bounds (desktop cells) with title.
  TSourceDialog(finalcut::FWidget* parent, const TileRect& bounds, const finalcut::FString& title);

  void setData(const SourceFields& fields) override;
  void getData(SourceFields& fields) const override;

 private:
  void initLayout() override;
  void cb_save();
  TInputLine& lineOf(SourceField field);

  TileRect bounds_;
  // In Tab order; the source name comes last and takes the focus first. A
  // label comes before its input line: an input line tells its label when it
  // is destroyed, so the label must still exist then.
  finalcut::FLabel serverLabel_{"Server", this};
  TInputLine serverInput_{this, kSourceFieldLimit};
  finalcut::FLabel portLabel_{"Port", this};
  TInputLine portInput_{this, kSourceFieldLimit};
  finalcut::FLabel databaseLabel_{"Database", this};
  TInputLine databaseInput_{this, kSourceFieldLimit};
  finalcut::FButton saveButton_{"&Save", this};
  finalcut::FButton cancelButton_{"Cancel", this};
  finalcut::FLabel nameLabel_{"Source Name", this};
  TInputLine nameInput_{this, kSourceFieldLimit};
};

}  // namespace ferret
