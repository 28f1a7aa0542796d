#pragma once
// The small button beside an input line that opens its history list.
//
// The button takes three cells to the right of its input line. A click on
// it, or Down in the input line, opens a list of the texts recorded in the
// history list (desktop/history_list.h), newest first; Enter or a click
// takes a text into the input line, Esc leaves the line as it was. The
// dialog that owns the line records the text when it is accepted.

#include <final/final.h>

#include "ui/input_line.h"

namespace ferret {

/// A history button for one input line and one history list.
class THistoryButton final : public finalcut::FWidget {
 public:
  THistoryButton(finalcut::FWidget* parent, TInputLine& line, int historyId);

  int historyId() const { return historyId_; }
  /// Shows the history list under the input line.
  void open();

 private:
  void draw() override;
  void onMouseDown(finalcut::FMouseEvent* event) override;

  TInputLine& line_;
  int historyId_;
};

}  // namespace ferret
