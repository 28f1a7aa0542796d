/*
 * Collects selections from the editor windows in one file that is opened on first use and then
 * kept open. copyAndSave asks for a name only while file_ is null, so it is close() resetting
 * file_ that makes the next call ask again.
 */
#include "editor/selection_file.h"

#include "base/error_box.h"

namespace ferret {

std::string selectionFileText(std::string_view selection) {
  std::string text;
  text.reserve(selection.size() + kSelectionSeparator.size());
  // A CR is dropped only when a LF follows directly: "a\r\r\nb" becomes "a\r\nb", and a CR at the
  // very end stays.
  for (std::size_t i = 0; i < selection.size(); ++i)
    if (selection[i] != '\r' || i + 1 == selection.size() || selection[i + 1] != '\n')
      text += selection[i];
  text += kSelectionSeparator;
  return text;
}

void SelectionFile::copyAndSave(std::string_view selection, const SelectionFileQuestion& askName) {
  if (selection.empty())
    return;
  if (file_ == nullptr) {
    name_ = "*.*";
    if (!askName || askName(name_) == cmCancel || !open())
      return;
  }
  const std::string text = selectionFileText(selection);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

bool SelectionFile::open() {
  file_ = std::fopen(name_.c_str(), "a");
  if (file_ != nullptr)
    return true;
  const std::string message = "Error opening file " + name_;
  showErrorBox(message.c_str());
  return false;
}

void SelectionFile::close() {
  if (file_ != nullptr)
    std::fclose(file_);
  file_ = nullptr;
}

SelectionFile& selectionFile() {
  // Copy'n'Save appends to one file for the whole program, whichever window
  // the text comes from.
  static SelectionFile file;
  return file;
}

}  // namespace ferret
