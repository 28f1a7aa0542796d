#pragma once
// Copy'n'Save: selections appended to a collecting file.
//
// The selection file is opened (for appending) by the first Copy'n'Save and
// stays open for the ones after it, from any editor window, until an editor
// window other than the clipboard is closed; after that, Copy'n'Save wants
// a new name before it writes. Each selection is written in text order with every
// CR that stands before a LF left out, then the separator "\n=====\n".
// Every selection is flushed to the file at once, so a crash loses nothing
// that was collected.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/commands.h"

namespace ferret {

/// What follows every selection in the file.
inline constexpr std::string_view kSelectionSeparator = "\n=====\n";

/// selection as it is written: CR LF pairs as LF, then the separator.
std::string selectionFileText(std::string_view selection);

/// Asks for the selection file's name (proposed in name); cmCancel to give up.
using SelectionFileQuestion = std::function<Command(std::string& name)>;

/// The program's selection file.
class SelectionFile {
 public:
  SelectionFile() = default;
  ~SelectionFile() { close(); }
  SelectionFile(const SelectionFile&) = delete;
  SelectionFile& operator=(const SelectionFile&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  /// The name last asked for ("*.*" while the dialog is proposed).
  const std::string& name() const { return name_; }

  /// Copy'n'Save of selection: nothing for an empty selection; otherwise the
  /// file is asked for (askName, with "*.*" proposed) and opened unless open
  /// already, and the selection appended. A file that cannot be opened shows
  /// "Error opening file <name>" and stays closed.
  void copyAndSave(std::string_view selection, const SelectionFileQuestion& askName);

  /// Ends the current file (closing an editor window).
  void close();

 private:
  bool open();

  std::FILE* file_ = nullptr;
  std::string name_;
};

/// The one selection file of the program.
SelectionFile& selectionFile();

}  // namespace ferret
