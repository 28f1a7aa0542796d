/*
 * Leads the user to one absolute path by typing, by picking from a list or by recalling history.
 * Typed names and clicked files meet in take, which classifies the text and then relists, enters a
 * directory or ends the dialog; a clicked directory is entered directly. The directory shown, its
 * entries and the visible rows change together in showDirectory, which filters by the current
 * wildcard, so a new wildcard must be stored before that call.
 */
#include "ui/file_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <final/final.h>

#include "desktop/display_text.h"
#include "desktop/file_dialog_paths.h"
#include "desktop/history_list.h"
#include "desktop/hotkey_text.h"
#include "ui/history_button.h"
#include "ui/input_line.h"
#include "ui/modal_dialog.h"
#include "ui/signal_names.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

namespace {

constexpr std::size_t kDialogWidth = 52;
constexpr std::size_t kDialogHeight = 20;
constexpr std::size_t kFieldWidth = 38;
/// A path typed or chosen may be long; the field scrolls.
constexpr std::size_t kNameLimit = 1024;

FString screenText(std::string_view text) {
  return FString(toDisplayText(text));
}

// Falls back to the root when the current directory cannot be read or its path exceeds the buffer,
// so the dialog still starts from an absolute path.
std::string workingDirectory() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    return "/";
  return buffer.data();
}

/// The file dialog; its record is the name (proposed in, chosen out).
class TFileDialog final : public TRecordDialog<std::string> {
 public:
  TFileDialog(finalcut::FWidget* parent, std::string_view wildcard, std::string_view title, std::string_view label,
              FileDialogButton button, int historyId, FileChoiceCheck check);

  void setData(const std::string& name) override;
  void getData(std::string& name) const override { name = chosen_; }

 private:
  void initLayout() override;
  void showDirectory(const std::string& directory);
  void take(const std::string& typed);
  const FileDialogEntry* currentEntry() const;
  void cb_accept();
  void cb_listClicked();
  void cb_rowChanged();

  std::string wildcard_;
  int historyId_;
  FileChoiceCheck check_;
  std::string directory_;
  std::vector<FileDialogEntry> entries_;
  std::string fromList_;  // the listed name last put into the field, as the file system has it
  std::string chosen_;
  TInputLine name_{this, kNameLimit};
  // Members are initialized in declaration order: the history button takes the input line and the
  // history number, so both must stay declared above it.
  THistoryButton history_{this, name_, historyId_};
  finalcut::FListBox list_{this};
  finalcut::FButton takeButton_{this};
  finalcut::FButton cancelButton_{this};
  finalcut::FLabel directoryLabel_{this};
};

TFileDialog::TFileDialog(finalcut::FWidget* parent, std::string_view wildcard, std::string_view title,
                         std::string_view label, FileDialogButton button, int historyId, FileChoiceCheck check)
    : TRecordDialog(parent), wildcard_(wildcard), historyId_(historyId), check_(std::move(check)) {
  setText(screenText(title));
  name_.setLabelText(FString(toDisplayText(hotkeyMarkup(label))));
  name_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Above);
  name_.addCallback(signal::kActivate, this, &TFileDialog::cb_accept);
  list_.setText("Files");
  list_.addCallback(signal::kClicked, this, &TFileDialog::cb_listClicked);
  list_.addCallback(signal::kRowChanged, this, &TFileDialog::cb_rowChanged);
  takeButton_.setText(button == FileDialogButton::kOpen ? "&Open" : "O&K");
  takeButton_.addCallback(signal::kClicked, this, &TFileDialog::cb_accept);
  cancelButton_.setText("Cancel");
  cancelButton_.addCallback(signal::kClicked, [this] { endModal(cmCancel); });
  // Fills the list at once, because setData relists nothing when it gets a bare file name.
  showDirectory(workingDirectory());
  name_.setFocus();
}

void TFileDialog::initLayout() {
  const std::size_t width = std::min(kDialogWidth, getDesktopWidth());
  const std::size_t height = std::min(kDialogHeight, getDesktopHeight());
  // Centres the dialog in 1-based coordinates: on a desktop 80 columns wide, x is 1 + (80 - 52) /
  // 2 = 15. The size was limited to the desktop above, so the unsigned subtraction cannot wrap.
  const int x = 1 + static_cast<int>((getDesktopWidth() - width) / 2);
  const int y = 1 + static_cast<int>((getDesktopHeight() - height) / 2);
  setGeometry(FPoint{x, y}, FSize{width, height}, false);
  name_.setGeometry(FPoint{2, 2}, FSize{kFieldWidth, 1});
  history_.setGeometry(FPoint{2 + static_cast<int>(kFieldWidth), 2}, FSize{3, 1});
  list_.setGeometry(FPoint{2, 4}, FSize{kFieldWidth, 12});
  takeButton_.setGeometry(FPoint{42, 4}, FSize{8, 1});
  cancelButton_.setGeometry(FPoint{42, 7}, FSize{8, 1});
  directoryLabel_.setGeometry(FPoint{2, 16}, FSize{kDialogWidth - 4, 1});
  FDialog::initLayout();
}

// Prepares the list to suit the proposed name. A wildcard or directory relists accordingly, and a
// file name with a slash shows its parent directory; a bare file name keeps the present listing.
// In each case the field shows the name exactly as it was passed in.
void TFileDialog::setData(const std::string& name) {
  const FileDialogInput input = interpretFileDialogInput(directory_, name);
  if (input.kind == FileDialogInput::Kind::kWildcard) {
    wildcard_ = input.wildcard;
    showDirectory(input.directory);
  } else if (input.kind == FileDialogInput::Kind::kDirectory) {
    showDirectory(input.directory);
  } else if (input.kind == FileDialogInput::Kind::kFile && name.find('/') != std::string::npos) {
    showDirectory(parentDirectory(input.path));
  }
  name_.propose(name);
  // The proposal did not come from a row, so cb_accept must take the field's text literally.
  fromList_.clear();
}

void TFileDialog::showDirectory(const std::string& directory) {
  directory_ = directory;
  // Rows are inserted in the order of the entries, so row n stands for entries_[n - 1]. The slash
  // after a directory exists only on the screen; the stored name lacks it.
  entries_ = listFileDialogEntries(directory_, wildcard_);
  list_.clear();
  for (const FileDialogEntry& entry : entries_)
    list_.insert(screenText(entry.directory ? entry.name + "/" : entry.name));
  directoryLabel_.setText(screenText(directory_));
  list_.redraw();
  directoryLabel_.redraw();
}

const FileDialogEntry* TFileDialog::currentEntry() const {
  const std::size_t current = list_.currentItem();  // 1-based
  // An empty list or a row number out of range gives null, which both list callbacks check before
  // use. The pointer is valid only until the next showDirectory, which replaces the entries.
  return current >= 1 && current <= entries_.size() ? &entries_[current - 1] : nullptr;
}

// Acts on a name relative to the directory shown. Only the file case can end the dialog; a
// wildcard or directory updates the list and proposes the wildcard again, and empty input changes
// nothing.
void TFileDialog::take(const std::string& typed) {
  const FileDialogInput input = interpretFileDialogInput(directory_, typed);
  switch (input.kind) {
    case FileDialogInput::Kind::kNothing: return;
    case FileDialogInput::Kind::kWildcard:
      wildcard_ = input.wildcard;
      showDirectory(input.directory);
      name_.propose(wildcard_);
      return;
    case FileDialogInput::Kind::kDirectory:
      showDirectory(input.directory);
      name_.propose(wildcard_);
      return;
    case FileDialogInput::Kind::kFile:
      // The check runs before the path is stored or recorded, so a refused path leaves no trace in
      // the result or the history.
      if (check_ && !check_(input.path)) {
        name_.setFocus();  // back to the name as it was typed
        redraw();
        return;
      }
      chosen_ = input.path;
      recordHistory(historyId_, chosen_);
      endModal(cmOK);
      return;
  }
}

void TFileDialog::cb_accept() {
  // Compares the field with the display form of the last listed name. If the user has edited even
  // one character, the match fails and the typed text is used instead.
  const std::string typed = name_.text();
  // A listed name goes back as the file system spells it, even where the
  // screen had to show it differently.
  if (!fromList_.empty() && typed == FString(toDisplayText(fromList_)).toString())
    take(fromList_);
  else
    take(typed);
}

void TFileDialog::cb_listClicked() {
  const FileDialogEntry* entry = currentEntry();
  if (entry == nullptr)
    return;
  if (entry->directory) {
    // The entry must not be used after this call, since relisting destroys it; the absolute path
    // is built first.
    showDirectory(absolutePath(directory_, entry->name));
    name_.propose(wildcard_);
    fromList_.clear();
    return;
  }
  // A clicked file takes the same route as a typed one, so the check and the history apply to it
  // too.
  take(entry->name);
}

void TFileDialog::cb_rowChanged() {
  const FileDialogEntry* entry = currentEntry();
  // Passing over a directory row leaves the field alone, so a typed name or wildcard survives the
  // movement.
  if (entry == nullptr || entry->directory)
    return;
  fromList_ = entry->name;
  name_.propose(entry->name);
}

}  // namespace

Command runFileDialog(std::string_view wildcard, std::string_view title, std::string_view label,
                      FileDialogButton button, int historyId, std::string& name, const FileChoiceCheck& check) {
  return runFileDialog(wildcard, title, label, button, historyId, name, hcNoContext, check);
}

Command runFileDialog(std::string_view wildcard, std::string_view title, std::string_view label,
                      FileDialogButton button, int historyId, std::string& name, HelpContext context,
                      const FileChoiceCheck& check) {
  // With no parent window the dialog counts as cancelled, and name keeps its value.
  if (dialogParent() == nullptr)
    return cmCancel;
  auto dialog = std::make_unique<TFileDialog>(dialogParent(), wildcard, title, label, button, historyId, check);
  dialog->setHelpContext(context);
  return runModalDialog<std::string>(std::move(dialog), &name);
}

}  // namespace ferret
