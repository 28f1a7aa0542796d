#pragma once
// The edits that can be taken back, in steps.
//
// A step is what one Undo takes back: a run of typing (or of deleting with
// Backspace or Del) at one place, a paste, a cut, a clear, a whole replace
// operation. Each step keeps its changes (offset, bytes removed, bytes
// inserted) and where the cursor and selection were before and after, so
// undoing puts them back. The editor core records into it; the widget only
// asks canUndo()/canRedo() for enabling menu items.

#include <cstddef>
#include <string>
#include <vector>

namespace ferret {

/// What started a step; typing and deleting runs merge, all others stand alone.
enum class EditKind { kTyping, kDeleting, kPaste, kCut, kClear, kReplace, kOther };

/// One change of the text: at offset, removed was taken out and inserted put in.
struct TextChange {
  std::size_t offset = 0;
  std::string removed;
  std::string inserted;
};

/// Cursor and selection anchor.
struct CursorState {
  std::size_t cursor = 0;
  std::size_t anchor = 0;
};

/// One undoable step.
struct UndoStep {
  EditKind kind = EditKind::kOther;
  std::vector<TextChange> changes;  // in the order they were made
  CursorState before;
  CursorState after;
};

/// Undo and redo stacks with merging of typing runs.
class UndoHistory {
 public:
  /// Records change, made by an edit of kind with the cursor at before and,
  /// afterwards, at after. Merges into the open step when kind continues it.
  void record(EditKind kind, TextChange change, CursorState before, CursorState after);
  /// Ends the open step: the next edit starts a new one (cursor moved, save, ...).
  void closeStep() { open_ = false; }
  /// Starts one step that collects every change until endGroup (a replace run).
  void beginGroup(EditKind kind, CursorState before);
  void endGroup(CursorState after);

  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  /// The step to take back; moves it to the redo stack. Only when canUndo().
  const UndoStep& takeUndo();
  /// The step to make again; moves it back to the undo stack. Only when canRedo().
  const UndoStep& takeRedo();

  /// Marks the current state as the saved one.
  void markSaved();
  /// Whether the text differs from the saved state (as far as the steps tell).
  bool atSavedState() const { return savedDepth_ == done_.size(); }
  void clear();
  /// Bytes held by the steps, for memory figures.
  std::size_t heldBytes() const;

 private:
  bool continues(EditKind kind, const TextChange& change) const;
  void dropRedo();

  std::vector<UndoStep> done_;
  std::vector<UndoStep> undone_;
  bool open_ = false;
  bool grouping_ = false;
  bool groupStarted_ = false;  // the group's step is on the stack
  EditKind groupKind_ = EditKind::kOther;
  CursorState groupBefore_;
  std::size_t savedDepth_ = 0;
};

}  // namespace ferret
