#pragma once
// The program's one file dialog, for opening and for saving.
//
// Usage:
//
//   std::string name = "*.*";                    // proposed name or wildcard
//   if (runFileDialog("*.*", "Open file", "~N~ame", FileDialogButton::kOpen,
//                     kFileDialogHistory, name) != cmCancel)
//     openSomething(name);                         // an absolute path
//
// The dialog lists the directory shown (subdirectories, then the files
// matching the wildcard; see desktop/file_dialog_paths.h) under a name field
// with the history list historyId. The focus starts in the name field,
// which shows the proposed name highlighted: typing replaces it. Enter (or
// the button) takes the name: a wildcard lists anew, a directory is entered,
// anything else is chosen — also a file that does not exist yet, so the same
// dialog serves to name a file to be saved. Moving through the list puts the
// file under the cursor into the name field; Enter or a double click on a
// directory enters it, on a file chooses it. Esc or Cancel gives cmCancel
// and leaves name as it was; a choice gives cmOK, puts the absolute path
// into name (kept as the file system spells it, never upper-cased) and
// records it in the history list.
//
// A dialog that names a file to be written passes a check (confirmReplacing
// of ui/confirm_box.h, say): it sees each chosen path first, and when it
// says no the dialog stays open with the typed name kept.

#include <functional>
#include <string>
#include <string_view>

#include "desktop/commands.h"
#include "desktop/help_contexts.h"

namespace ferret {

/// The history list of the program's file dialogs.
inline constexpr int kFileDialogHistory = 100;
/// The history list of the editor's "Save file as" dialog.
inline constexpr int kSaveAsHistory = 101;

/// The text of the button that takes the name.
enum class FileDialogButton { kOpen, kOk };

/// Decides whether the dialog may end with the chosen absolute path.
using FileChoiceCheck = std::function<bool(const std::string& path)>;

/// Runs the file dialog modally (see the top of this header). wildcard, title
/// and label are the program's texts (label with its hotkey between tildes);
/// F1 in the dialog shows the help topic context.
Command runFileDialog(std::string_view wildcard, std::string_view title, std::string_view label,
                      FileDialogButton button, int historyId, std::string& name,
                      const FileChoiceCheck& check = {});

/// The same, with F1 in the dialog showing the help topic context.
Command runFileDialog(std::string_view wildcard, std::string_view title, std::string_view label,
                      FileDialogButton button, int historyId, std::string& name, HelpContext context,
                      const FileChoiceCheck& check = {});

}  // namespace ferret
