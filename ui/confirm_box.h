#pragma once
// Questions a careful program asks before it destroys something.
//
// Usage (a save dialog's check):
//
//   std::string name = "*.*";
//   runFileDialog("*.*", "Save File", "~N~ame", FileDialogButton::kOk,
//                 kFileDialogHistory, name, confirmReplacing);
//
// The box has the buttons Yes and No, with No focused: Enter and Esc both
// answer no, so a key pressed in haste keeps the file.

#include <string>
#include <string_view>

namespace ferret {

/// A Yes/No box with No as the default; true for Yes.
bool askYesNoDefaultNo(std::string_view title, std::string_view text);

/// True when nothing is at path, or the user agrees to replace it
/// ("<path> already exists. Replace it?").
bool confirmReplacing(const std::string& path);

}  // namespace ferret
