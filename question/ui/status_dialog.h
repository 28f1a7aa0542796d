#pragma once
// The "Status" dialog that shows a retrieval's progress and takes the user's
// abort.
//
// The dialog is made on the first transfer and reused: shown and brought to
// the front by every step, hidden between transfers. It is not run modally:
// the transfer keeps control and calls showProgress once per block. Each call
// reads what the terminal has sent since the last one, ahead of every widget:
//   - a press of the left mouse button anywhere (the Abort button too) hides
//     the dialog, empties the bar and reports the abort;
//   - F1 opens the help window, and the transfer goes on once it is closed;
//   - every other key and mouse event is swallowed.
// When nothing arrived, the application's idle work runs (the gadgets keep
// moving). The end of a transfer fills the bar, leaves it up for a moment
// and hides the dialog.

#include <cstdint>

#include <final/final.h>

#include "desktop/help_context_holder.h"
#include "question/status_progress.h"
#include "session/progress.h"
#include "ui/closable_window.h"
#include "ui/input_grab.h"

namespace ferret {

/// The progress bar: blocks of the shaded-block glyph, drawn like an input line.
class TProgressBarView final : public finalcut::FWidget {
 public:
  explicit TProgressBarView(finalcut::FWidget* parent);
  /// Shows blocks blocks (0 to the width) and draws them.
  void setBlocks(int blocks);
  int blocks() const { return blocks_; }

 private:
  void draw() override;

  int blocks_ = 0;
};

/// The status dialog's window.
class TStatusDialog final : public finalcut::FDialog, public HelpContextHolder {
 public:
  explicit TStatusDialog(finalcut::FWidget* parent);

  /// Selects the dialog and shows it in front (remembering the window that was active).
  void present();
  /// Hides the dialog and gives the front back to the window that was active.
  void conceal();
  TProgressBarView& bar() { return bar_; }
  /// Puts the dialog's changes on the terminal now.
  void drawNow();

 private:
  void initLayout() override;
  void onClose(finalcut::FCloseEvent* event) override;

  finalcut::FLabel downloadingText_{this};
  finalcut::FLabel zeroText_{this};
  finalcut::FLabel hundredText_{this};
  finalcut::FButton abortButton_{this};
  TProgressBarView bar_{this};
  WindowPointer<finalcut::FDialog> previous_;
};

/// The status dialog as the transfer's progress display.
class StatusDialogDisplay final : public ProgressDisplay, private InputGrab {
 public:
  void showProgress(std::int16_t steps) override;
  std::int16_t transferAborted() const override { return bar_.transferAborted(); }
  bool pollAbort() override;

  const StatusProgress& bar() const { return bar_; }
  /// The dialog, once the first transfer has made it.
  TStatusDialog* dialog() const { return dialog_.get(); }

 private:
  bool grabKey(finalcut::FKey key) override;
  bool grabMouse(const finalcut::FMouseData& event) override;
  /// Reads the terminal's input through the grab; true when a left press came.
  bool readInput();
  void finish(TStatusDialog& dialog);

  StatusProgress bar_;
  WindowPointer<TStatusDialog> dialog_;
  bool sawInput_ = false;
  bool leftPressed_ = false;
  bool helpWanted_ = false;
};

/// The program's status dialog display.
StatusDialogDisplay& statusProgressDisplay();

}  // namespace ferret
