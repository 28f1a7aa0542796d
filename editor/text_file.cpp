/*
 * Moves a whole text between a regular file and a TextEditor and reports each failure as a
 * FileResult. A load fills a document of its own, sized from the file's status, reads on if that
 * size was filled, and only then moves the result into the editor and resets it. A save hands the
 * document's two pieces to the atomic writer and marks the text saved once they are written.
 */
#include "editor/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "base/atomic_file_write.h"
#include "base/file_descriptor.h"

namespace ferret {
namespace {

// Appends what is left of the file to text.
FileResult readRest(int fd, TextDocument& text) {
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t got = readUpTo(fd, chunk.data(), chunk.size());
    if (got < 0)
      return FileResult::kReadError;
    if (got > 0 && !text.insert(text.size(), std::string_view(chunk.data(), static_cast<std::size_t>(got))))
      return FileResult::kNotEnoughMemory;
    // A count below the chunk size is taken as the end of the file. A rest of exactly 65536 bytes
    // fills one chunk and needs a second read, whose count of 0 ends the loop.
    if (static_cast<std::size_t>(got) < chunk.size())
      return FileResult::kDone;
  }
}

}  // namespace

int editorDialogCode(FileResult result) {
  switch (result) {
    case FileResult::kDone:
      return -1;
    case FileResult::kNotEnoughMemory:
      return 0;
    case FileResult::kReadError:
      return 1;
    case FileResult::kWriteError:
      return 2;
    case FileResult::kCreateError:
      return 3;
  }
  return -1;
}

FileResult loadTextFile(const std::string& path, TextEditor& editor, bool* fileExisted) {
  if (fileExisted != nullptr)
    *fileExisted = false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT)
      return FileResult::kReadError;
    if (!editor.setText({}))
      return FileResult::kNotEnoughMemory;
    return FileResult::kDone;
  }
  if (!S_ISREG(info.st_mode))
    return FileResult::kReadError;
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // The path may have come to name something else since the stat above, so the opened file is
  // checked again, and this second status supplies the size used below.
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return FileResult::kReadError;
  if (fileExisted != nullptr)
    *fileExisted = true;
  const auto size = static_cast<std::size_t>(info.st_size);
  // The bytes go here first, so a failure before the move below leaves the editor's document
  // untouched.
  TextDocument loaded;
  char* room = loaded.startFill(size);
  if (room == nullptr)
    return FileResult::kNotEnoughMemory;
  const ssize_t got = readUpTo(file.get(), room, size);
  if (got < 0)
    return FileResult::kReadError;
  loaded.finishFill(static_cast<std::size_t>(got));
  // A file may hold more than its size said (it grew, or the kernel makes it
  // up as it is read, as under /proc): read on to its end.
  FileResult rest = FileResult::kDone;
  if (static_cast<std::size_t>(got) == size)
    rest = readRest(file.get(), loaded);
  if (rest != FileResult::kDone)
    return rest;
  loaded.decideLineEnding();
  editor.document() = std::move(loaded);
  // Needed after the move, because the cursor, the anchor and the undo steps still belong to the
  // old text.
  editor.textReplaced();
  return FileResult::kDone;
}

FileResult saveTextFile(const std::string& path, TextEditor& editor) {
  const TextPieces all = editor.document().all();
  const std::string_view pieces[] = {all.first, all.second};
  switch (writePiecesAtomically(path.c_str(), pieces)) {
    case AtomicWriteStatus::kWritten:
      editor.markSaved();
      return FileResult::kDone;
    case AtomicWriteStatus::kNotCreated:
      return FileResult::kCreateError;
    case AtomicWriteStatus::kNotWritten:
      return FileResult::kWriteError;
  }
  return FileResult::kWriteError;
}

}  // namespace ferret
