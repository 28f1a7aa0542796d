#include "question/ui/status_dialog.h"

#include <algorithm>
#include <thread>

#include "desktop/help_contexts.h"
#include "desktop/help_request.h"
#include "desktop/idle_work.h"
#include "desktop/tile_geometry.h"
#include "ui/modal_dialog.h"
#include "ui/window_bounds.h"
#include "ui/window_commands.h"

namespace ferret {

using finalcut::FPoint;

namespace {

// Bounds on the desktop; the children are placed in cells from the dialog's
// corner, right and bottom edges exclusive.
constexpr TileRect kDialogBounds{20, 6, 60, 17};

}  // namespace

TProgressBarView::TProgressBarView(finalcut::FWidget* parent) : FWidget(parent) {
  unsetFocusable();
}

void TProgressBarView::setBlocks(int blocks) {
  blocks_ = std::clamp(blocks, 0, kBarWidth);
  if (isShown())
    redraw();
}

void TProgressBarView::draw() {
  const auto& colors = getColorTheme();
  setColor(colors->inputfield_active_fg, colors->inputfield_active_bg);
  const auto filled = static_cast<std::size_t>(blocks_);
  finalcut::FString text(filled, static_cast<wchar_t>(kBarBlockGlyph));
  if (filled < getWidth())
    text += finalcut::FString(getWidth() - filled, L' ');
  print() << FPoint{1, 1} << text;
}

TStatusDialog::TStatusDialog(finalcut::FWidget* parent) : FDialog(parent), HelpContextHolder(hcStatusDialog) {
  setText("Status");
  unsetResizeable();
  downloadingText_.setText("Downloading...");
  zeroText_.setText("0 %");
  hundredText_.setText("100 %");
  abortButton_.setText("Abort");
  // The button is never pressed as such: any left click during a transfer
  // aborts it, and the click never reaches the button.
  abortButton_.delAccelerator();
}

void TStatusDialog::initLayout() {
  setGeometry(windowPosition(kDialogBounds), windowSize(kDialogBounds), false);
  placeControl(downloadingText_, 8, 2, 25, 3);
  placeControl(zeroText_, 2, 3, 5, 4);
  placeControl(hundredText_, 33, 3, 39, 4);
  placeButton(abortButton_, 10, 8, 30, 10);
  placeControl(bar_, 6, 3, 32, 4);
  FDialog::initLayout();
}

void TStatusDialog::onClose(finalcut::FCloseEvent* event) {
  event->ignore();  // the dialog lives as long as the program
}

void TStatusDialog::present() {
  if (!isShown() || isWindowHidden()) {
    auto* active = dynamic_cast<finalcut::FDialog*>(getActiveWindow());
    previous_.reset(active != this ? active : nullptr);
    show();
  }
  finalcut::FWindow::raiseWindow(this);
  activateDialog();
}

void TStatusDialog::conceal() {
  hide();
  if (previous_)
    activateWindow(previous_.get());
  previous_.reset();
  drawNow();
}

void TStatusDialog::drawNow() {
  forceTerminalUpdate();
}

void StatusDialogDisplay::showProgress(std::int16_t steps) {
  if (!dialog_) {
    auto* dialog = makeClosableWindow<TStatusDialog>();
    dialog->hide();
    dialog_.reset(dialog);
  }
  TStatusDialog& dialog = *dialog_;
  if (readInput()) {
    bar_.abort();
    dialog.bar().setBlocks(bar_.blocks());
    dialog.conceal();
    return;
  }
  bar_.noteNoAbort();
  if (steps <= 0) {
    finish(dialog);
    return;
  }
  dialog.present();
  bar_.step(steps);
  dialog.bar().setBlocks(bar_.blocks());
  dialog.redraw();
  dialog.drawNow();
}

bool StatusDialogDisplay::pollAbort() {
  if (!dialog_ || !readInput())
    return false;
  bar_.abort();
  dialog_->bar().setBlocks(bar_.blocks());
  dialog_->conceal();
  return true;
}

void StatusDialogDisplay::finish(TStatusDialog& dialog) {
  bar_.finish();
  dialog.bar().setBlocks(bar_.blocks());
  if (dialog.isShown() && !dialog.isWindowHidden()) {
    dialog.drawNow();
    std::this_thread::sleep_for(kClosingPause);
    dialog.conceal();
  }
  bar_.clear();
  dialog.bar().setBlocks(bar_.blocks());
}

bool StatusDialogDisplay::readInput() {
  sawInput_ = false;
  leftPressed_ = false;
  helpWanted_ = false;
  InputGrab* previous = setInputGrab(this);
  pumpTerminalInput();
  setInputGrab(previous);
  if (helpWanted_ && !leftPressed_)
    helpRequest().call();
  if (!sawInput_)
    idleWork().call();
  return leftPressed_;
}

bool StatusDialogDisplay::grabKey(finalcut::FKey key) {
  sawInput_ = true;
  if (key == finalcut::FKey::F1)
    helpWanted_ = true;
  return true;
}

bool StatusDialogDisplay::grabMouse(const finalcut::FMouseData& event) {
  sawInput_ = true;
  if (event.isLeftButtonPressed())
    leftPressed_ = true;
  return true;
}

StatusDialogDisplay& statusProgressDisplay() {
  // One status dialog serves every question window for the whole program.
  // Its window belongs to the desktop, which FINAL CUT deletes on its own;
  // the display that tracks it (through a WindowPointer cleared by the
  // window's destroy callback) must outlive every question window, so it
  // is kept here rather than in any one of them.
  static StatusDialogDisplay display;
  return display;
}

}  // namespace ferret
