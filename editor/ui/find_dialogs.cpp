/*
 * Lets the user enter a search text, and in one dialog a replacement too, in modal dialogs. A
 * factory function makes the dialog, setData loads a record into its controls, and getData writes
 * the controls back into a record. Accepting runs cb_ok, which puts the texts in their history
 * lists and ends the modal run with cmOK; Cancel ends it with cmCancel and records nothing. Both
 * dialogs share the field type, the place helpers and the option labels, so a change to one of
 * these shows in both.
 */
#include "editor/ui/find_dialogs.h"

#include <array>
#include <string>

#include <final/final.h>

#include "desktop/display_text.h"
#include "desktop/history_list.h"
#include "desktop/hotkey_text.h"
#include "ui/history_button.h"
#include "ui/input_line.h"
#include "ui/signal_names.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

/// A control's place inside its dialog: left, top, right, bottom, the frame
/// being row and column 0 and right and bottom exclusive.
struct Place {
  int left;
  int top;
  int right;
  int bottom;
};

/// Turns a place into the toolkit's geometry. The toolkit draws the title on
/// a row of its own above the frame, so the dialogs are one row taller than
/// their frame and the rows inside keep their numbers.
void putAt(finalcut::FWidget& widget, const Place& place) {
  // Right and bottom are exclusive, so the size is a plain difference: {3, 3, 32, 4} gives 29
  // columns and one row.
  widget.setGeometry(FPoint{place.left, place.top},
                     FSize{static_cast<std::size_t>(place.right - place.left),
                           static_cast<std::size_t>(place.bottom - place.top)});
}

// Ignores the bottom of the place and makes the button one row high: {14, 9, 24, 11} becomes 10
// columns by 1 row.
void putButton(finalcut::FButton& button, const Place& place) {
  putAt(button, {place.left, place.top, place.right, place.top + 1});  // the shadow takes the second row
}

// For texts that mark their hotkey with tildes. The OK buttons do without it because "O&K" already
// carries the toolkit's own marker.
finalcut::FString toolkitText(const char* tildeText) {
  return finalcut::FString(toDisplayText(hotkeyMarkup(tildeText)));
}

void centre(finalcut::FDialog& dialog, std::size_t width, std::size_t height) {
  const std::size_t desktopWidth = dialog.getDesktopWidth();
  const std::size_t desktopHeight = dialog.getDesktopHeight();
  // Positions count from 1: a width of 38 on an 80-column desktop gives 1 + 42 / 2 = 22. The min
  // keeps the unsigned subtraction from wrapping when the dialog is larger than the desktop; it
  // then starts at 1.
  const int x = 1 + static_cast<int>((desktopWidth - std::min(width, desktopWidth)) / 2);
  const int y = 1 + static_cast<int>((desktopHeight - std::min(height, desktopHeight)) / 2);
  dialog.setGeometry(FPoint{x, y}, FSize{width, height}, false);
}

/// A labelled input line with its history button. The label is made first
/// so that it outlives the input line it watches.
struct SearchField {
  SearchField(finalcut::FWidget* parent, int historyId) : label(parent), input(parent, kSearchTextLimit),
                                                          history(parent, input, historyId) {}
  void place(const char* text, const Place& inputPlace, const Place& labelPlace, const Place& historyPlace) {
    label.setText(toolkitText(text));
    // The label's hotkey moves the focus to the input line, as a label takes no input itself.
    label.setAccelWidget(&input);
    putAt(input, inputPlace);
    putAt(label, labelPlace);
    putAt(history, historyPlace);
  }
  // The list number is read back from the button, so the text goes into the same list that the
  // button was made for.
  void record() { recordHistory(history.historyId(), input.text()); }

  finalcut::FLabel label;
  TInputLine input;
  // Must stay below input: members are constructed in declaration order, and this one is given a
  // reference to the input line.
  THistoryButton history;
};

// Box i becomes bit i: with boxes 0 and 3 of four checked, the result is 1 | 8 = 9.
std::uint16_t optionsOf(const finalcut::FCheckBox* boxes, std::size_t count) {
  std::uint16_t options = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (boxes[i].isChecked())
      options = static_cast<std::uint16_t>(options | (1u << i));
  return options;
}

// The inverse of optionsOf. Bits at count and above have no box and are ignored, so options of 13
// passed through two boxes come back as 1.
void setOptions(finalcut::FCheckBox* boxes, std::size_t count, std::uint16_t options) {
  for (std::size_t i = 0; i < count; ++i)
    boxes[i].setChecked((options & (1u << i)) != 0);
}

// The index is both the label and the option bit. Find uses the first two entries and Replace all
// four, so a new entry belongs at the end, together with a larger array in the dialog.
constexpr const char* kOptionTexts[] = {"~C~ase sensitive", "~W~hole words only", "~P~rompt on replace",
                                        "~R~eplace all"};

class TFindDialog final : public TRecordDialog<FindDialogRecord> {
 public:
  explicit TFindDialog(finalcut::FWidget* parent) : TRecordDialog(parent) {
    setText("Find");
    setHelpContext(hcFind);
    centre(*this, 38, 13);
    find_.place("~T~ext to find", {3, 3, 32, 4}, {3, 2, 15, 3}, {32, 3, 35, 4});
    for (std::size_t i = 0; i < options_.size(); ++i) {
      options_[i].setText(toolkitText(kOptionTexts[i]));
      // One row for each box: rows 5 and 6, which leaves row 7 and 8 free above the buttons.
      putAt(options_[i], {3, 5 + static_cast<int>(i), 35, 6 + static_cast<int>(i)});
    }
    ok_.setText("O&K");
    putButton(ok_, {14, 9, 24, 11});
    cancel_.setText("Cancel");
    putButton(cancel_, {26, 9, 36, 11});
    ok_.addCallback(signal::kClicked, this, &TFindDialog::cb_ok);
    setDefaultButton(ok_);
    // Activating the input line accepts the dialog just as a click on OK does.
    find_.input.addCallback(signal::kActivate, this, &TFindDialog::cb_ok);
    cancel_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
    find_.input.setFocus();
  }

  void setData(const FindDialogRecord& record) override {
    find_.input.propose(std::string(searchText(record.find)));
    setOptions(options_.data(), options_.size(), record.options);
  }
  // Reads the controls without looking at how the dialog ended, so after Cancel it would still
  // deliver the edited texts.
  void getData(FindDialogRecord& record) const override {
    setSearchText(record.find, find_.input.text());
    record.options = optionsOf(options_.data(), options_.size());
  }

 private:
  void cb_ok() {
    find_.record();
    endModal(cmOK);
  }

  SearchField find_{this, kFindHistory};
  // Each box is constructed in place in the array with this dialog as its parent; nothing is
  // copied or moved.
  std::array<finalcut::FCheckBox, 2> options_{finalcut::FCheckBox{this}, finalcut::FCheckBox{this}};
  finalcut::FButton ok_{this};
  finalcut::FButton cancel_{this};
};

class TReplaceDialog final : public TRecordDialog<ReplaceDialogRecord> {
 public:
  explicit TReplaceDialog(finalcut::FWidget* parent) : TRecordDialog(parent) {
    setText("Replace");
    setHelpContext(hcReplace);
    centre(*this, 40, 17);
    find_.place("~T~ext to find", {3, 3, 34, 4}, {3, 2, 15, 3}, {34, 3, 37, 4});
    // Repeats the layout of the find field three rows further down, label above input and history
    // button to its right.
    replacement_.place("~N~ew text", {3, 6, 34, 7}, {3, 5, 12, 6}, {34, 6, 37, 7});
    for (std::size_t i = 0; i < options_.size(); ++i) {
      options_[i].setText(toolkitText(kOptionTexts[i]));
      // The four boxes fill rows 8 to 11, and the buttons follow on row 13. A fifth box would take
      // the last free row.
      putAt(options_[i], {3, 8 + static_cast<int>(i), 37, 9 + static_cast<int>(i)});
    }
    ok_.setText("O&K");
    putButton(ok_, {17, 13, 27, 15});
    cancel_.setText("Cancel");
    putButton(cancel_, {28, 13, 38, 15});
    ok_.addCallback(signal::kClicked, this, &TReplaceDialog::cb_ok);
    setDefaultButton(ok_);
    find_.input.addCallback(signal::kActivate, this, &TReplaceDialog::cb_ok);
    // Either input line accepts the whole dialog, even if the other one has not been visited.
    replacement_.input.addCallback(signal::kActivate, this, &TReplaceDialog::cb_ok);
    cancel_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
    find_.input.setFocus();
  }

  void setData(const ReplaceDialogRecord& record) override {
    find_.input.propose(std::string(searchText(record.find)));
    replacement_.input.propose(std::string(searchText(record.replace)));
    setOptions(options_.data(), options_.size(), record.options);
  }
  void getData(ReplaceDialogRecord& record) const override {
    setSearchText(record.find, find_.input.text());
    setSearchText(record.replace, replacement_.input.text());
    record.options = optionsOf(options_.data(), options_.size());
  }

 private:
  // Both texts are recorded, each in its own list, before the modal run ends.
  void cb_ok() {
    find_.record();
    replacement_.record();
    endModal(cmOK);
  }

  SearchField find_{this, kFindHistory};
  SearchField replacement_{this, kReplaceHistory};
  std::array<finalcut::FCheckBox, 4> options_{finalcut::FCheckBox{this}, finalcut::FCheckBox{this},
                                             finalcut::FCheckBox{this}, finalcut::FCheckBox{this}};
  finalcut::FButton ok_{this};
  finalcut::FButton cancel_{this};
};

}  // namespace

// Gives null when there is no parent widget to attach to, so callers must test the result before
// using it.
std::unique_ptr<TRecordDialog<FindDialogRecord>> makeFindDialog() {
  return dialogParent() != nullptr ? std::make_unique<TFindDialog>(dialogParent()) : nullptr;
}

// Null under the same condition as makeFindDialog.
std::unique_ptr<TRecordDialog<ReplaceDialogRecord>> makeReplaceDialog() {
  return dialogParent() != nullptr ? std::make_unique<TReplaceDialog>(dialogParent()) : nullptr;
}

}  // namespace ferret
