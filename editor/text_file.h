#pragma once
// Loading a text from a file and saving it back, with failures as values.
//
// Only regular files are read. Anything else (a directory, a FIFO, a device)
// is refused as a read error before it is opened, and the file is opened
// without blocking, so a FIFO put in place meanwhile cannot hang the editor.
// A file that does not exist loads as an empty text under that name.
//
// Saving goes through writePiecesAtomically (base/atomic_file_write.h): a
// temporary file renamed over the old one where that keeps the file what it
// was (owner, group, permissions, its other hard links), else the file
// written in place after a safe copy of its old bytes; a symbolic link stays
// a link and the file it points to is replaced. When a save fails the old
// file and the text are left as they were.
//
// The window turns a failure into its message with editorDialogCode().

#include <string>

#include "editor/text_editor.h"

namespace ferret {

/// The result of a load or save.
enum class FileResult {
  kDone,
  kNotEnoughMemory,  // the text did not fit in memory
  kReadError,        // the file could not be read (or is not a regular file)
  kWriteError,       // writing the new file failed on the way (disk full, ...)
  kCreateError,      // the new file could not be made (read-only directory or file, ...)
};

/// The editor dialog code that reports a failure: 0 memory, 1 reading,
/// 2 writing, 3 creating; -1 for kDone.
int editorDialogCode(FileResult result);

/// Loads path into editor (cursor at the start, no undo, unmodified). On a
/// failure editor keeps its text. fileExisted tells whether the file was there.
FileResult loadTextFile(const std::string& path, TextEditor& editor, bool* fileExisted = nullptr);

/// Saves editor's text to path; on success the text is marked saved.
FileResult saveTextFile(const std::string& path, TextEditor& editor);

}  // namespace ferret
