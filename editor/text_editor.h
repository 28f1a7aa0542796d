#pragma once
// The editor without a screen: a text, a cursor with a selection, editing
// and undo. The FINAL CUT widget owns one TextEditor, turns keys and mouse
// actions into the calls below and draws document() around cursor(). The
// widget only reads through document(); every change goes through the
// editing calls here, so that undo, the cursor and the modified flag follow.
//
// Positions are byte offsets into the text, always on character boundaries
// (see TextDocument). The selection runs between anchor() and cursor(); it
// is empty when they are equal. Every motion takes `extend`: true keeps the
// anchor (Shift held), false drops the selection.
//
// Edits return false only when memory ran out; the text is then unchanged
// and the window reports "not enough memory". Line ends typed or pasted get
// the text's own convention (LF or CR LF).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/text_document.h"
#include "editor/undo_history.h"

namespace ferret {

/// Cursor movements.
enum class Motion {
  kCharLeft,
  kCharRight,
  kWordLeft,
  kWordRight,
  kLineStart,
  kLineEnd,
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kTextStart,
  kTextEnd,
};

/// A text being edited.
class TextEditor {
 public:
  TextEditor() = default;

  TextDocument& document() { return document_; }
  const TextDocument& document() const { return document_; }

  /// Replaces the whole text (a load): cursor at the start, no undo, unmodified.
  bool setText(std::string_view bytes);
  /// After the document was filled directly (a load): resets cursor, undo, modified.
  void textReplaced();

  // --- cursor and selection ---
  std::size_t cursor() const { return cursor_; }
  std::size_t anchor() const { return anchor_; }
  bool hasSelection() const { return cursor_ != anchor_; }
  TextRange selection() const;
  std::string selectedText() const { return document_.copy(selection()); }
  /// Line and cell column of the cursor (0-based), for the frame and drawing.
  std::size_t cursorLine() const { return document_.lineOf(cursor_); }
  std::size_t cursorCell() const;

  /// Moves the cursor; pageLines is the height of a page for kPageUp/kPageDown.
  void move(Motion motion, bool extend, std::size_t pageLines = 1);
  /// Puts the cursor at offset (moved back to a character boundary).
  void setCursor(std::size_t offset, bool extend);
  /// Puts the cursor on line at cell (a mouse click), never inside a character.
  void setCursorAt(std::size_t line, std::size_t cell, bool extend);
  /// Selects range with the cursor at its end. An end that falls inside a
  /// character takes in the whole character (the start moves back to the
  /// character's start, the end on to its end), so a range of bytes is
  /// never shown smaller than it is.
  void select(TextRange range);
  void selectAll();

  // --- editing ---
  /// Typed text at the cursor (replacing the selection; in overwrite mode
  /// replacing characters up to the line end). Runs of typing are one undo step.
  bool type(std::string_view text);
  /// Enter: a line end of the text's convention.
  bool newLine();
  /// Backspace: the selection, else the character before the cursor.
  bool deleteBackward();
  /// Del: the selection, else the character at the cursor.
  bool deleteForward();
  /// Paste: text (line ends made the text's own) in place of the selection; one step.
  bool paste(std::string_view text);
  /// Cut: removes the selection and returns it (empty when none); one step.
  std::string cut();
  /// Clear: removes the selection; one step.
  bool clear();
  /// Replaces the selection by text as one step of kind (search and replace use kReplace).
  bool replaceSelection(std::string_view text, EditKind kind);
  /// Replaces exactly the bytes of range by text, also where range starts or
  /// ends inside a character (a match of a search); the cursor goes after the
  /// new text, on the next character boundary.
  bool replaceBytes(TextRange range, std::string_view text, EditKind kind);

  bool overwrite() const { return overwrite_; }
  void setOverwrite(bool on) { overwrite_ = on; }
  void toggleOverwrite() { overwrite_ = !overwrite_; }

  // --- undo ---
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  /// Takes back the last step; false when there is none or memory ran out.
  bool undo();
  bool redo();
  /// Lets every following change until endStep() be one undo step.
  void beginStep(EditKind kind);
  void endStep();
  const UndoHistory& history() const { return history_; }

  // --- modified flag ---
  bool modified() const { return !history_.atSavedState(); }
  /// The text was saved (or loaded): unmodified from here.
  void markSaved();

 private:
  bool replaceRange(TextRange range, std::string_view text, EditKind kind);
  bool apply(const TextChange& change, bool forward);
  std::size_t cellOfOffset(std::size_t offset) const;
  std::size_t offsetAtCell(std::size_t line, std::size_t cell) const;
  void placeCursor(std::size_t offset, bool extend, bool keepGoal);
  std::size_t goalCell();

  static constexpr std::size_t kNoGoal = static_cast<std::size_t>(-1);

  TextDocument document_;
  UndoHistory history_;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  std::size_t goalCell_ = kNoGoal;  // the cell column kept by up and down moves
  // cursorCell() for the text's revision and cursor it was worked out for.
  mutable std::uint64_t cellRevision_ = 0;
  mutable std::size_t cellCursor_ = kNoGoal;
  mutable std::size_t cell_ = 0;
  bool overwrite_ = false;
};

}  // namespace ferret
