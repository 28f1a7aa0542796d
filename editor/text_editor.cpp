/*
 * Turns cursor moves and editing commands into changes of one TextDocument and records them for
 * undo. Moves end in placeCursor, which also closes the running undo step when the position or
 * selection changes. Edits end in replaceRange, which changes the text, places the cursor and
 * records the change with the cursor state on both sides. Undo and redo replay recorded changes
 * straight on the document, without recording them again. The selection is whatever lies between
 * anchor_ and cursor_, in either order.
 */
#include "editor/text_editor.h"

#include <algorithm>

#include "editor/line_cells.h"
#include "base/utf8_sequence.h"

namespace ferret {
namespace {

// Number of characters in typed text: UTF-8 sequences count once, other bytes each.
std::size_t typedCharacters(std::string_view text) {
  std::size_t count = 0;
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t length = utf8SequenceAt(text, i, code);
    // A malformed byte gives length 0 and must still move i on, or the loop would not end.
    i += length == 0 ? 1 : length;
  }
  return count;
}

}  // namespace

bool TextEditor::setText(std::string_view bytes) {
  if (!document_.assign(bytes))
    return false;
  textReplaced();
  return true;
}

void TextEditor::textReplaced() {
  cursor_ = anchor_ = 0;
  goalCell_ = kNoGoal;
  // Recorded changes hold offsets into the old text and cannot be applied to the new one.
  history_.clear();
}

TextRange TextEditor::selection() const {
  return {std::min(cursor_, anchor_), std::max(cursor_, anchor_)};
}

std::size_t TextEditor::cellOfOffset(std::size_t offset) const {
  const std::size_t line = document_.lineOf(offset);
  const std::size_t start = document_.lineStart(line);
  // Only the part before offset decides its cell.
  const std::string before = document_.copy(start, offset - start);
  // The whole line decides whether it is UTF-8, since one bad byte after offset changes how the
  // part before it is read.
  return cellOf(before, offset - start, document_.lineIsUtf8(line));
}

std::size_t TextEditor::offsetAtCell(std::size_t line, std::size_t cell) const {
  return document_.lineStart(line) + offsetAt(document_.lineCopy(line), cell, document_.lineIsUtf8(line));
}

std::size_t TextEditor::cursorCell() const {
  // The widget asks several times per key (scrolling, the frame, the cursor).
  if (cellCursor_ != cursor_ || cellRevision_ != document_.revision()) {
    // Both the offset and the revision are compared, because an edit can change the bytes before
    // the cursor and still leave it at the same offset.
    cell_ = cellOfOffset(cursor_);
    cellCursor_ = cursor_;
    cellRevision_ = document_.revision();
  }
  return cell_;
}

void TextEditor::placeCursor(std::size_t offset, bool extend, bool keepGoal) {
  offset = std::min(offset, document_.size());
  // Dropping a selection without moving counts as a change too. A call that alters neither cursor
  // nor selection leaves the step open, so typing goes on in it.
  if (offset != cursor_ || (!extend && anchor_ != cursor_))
    history_.closeStep();
  cursor_ = offset;
  if (!extend)
    anchor_ = cursor_;
  if (!keepGoal)
    goalCell_ = kNoGoal;
}

// Vertical moves aim at the cell where the first of them started. Going down from cell 20 stores
// 20, and the next moves ask for 20 again even if a shorter line came between. Moves that do not
// keep the goal, and edits, reset it.
std::size_t TextEditor::goalCell() {
  if (goalCell_ == kNoGoal)
    goalCell_ = cellOfOffset(cursor_);
  return goalCell_;
}

void TextEditor::setCursor(std::size_t offset, bool extend) {
  placeCursor(document_.characterStart(std::min(offset, document_.size())), extend, false);
}

void TextEditor::setCursorAt(std::size_t line, std::size_t cell, bool extend) {
  line = std::min(line, document_.lineCount() - 1);
  placeCursor(offsetAtCell(line, cell), extend, false);
}

void TextEditor::select(TextRange range) {
  // Start and end are widened outwards to whole characters. The anchor is set first because
  // placeCursor, told to extend, leaves it alone.
  anchor_ = document_.characterStart(std::min(range.start, document_.size()));
  placeCursor(document_.characterEnd(std::min(range.end, document_.size())), true, false);
}

void TextEditor::selectAll() { select({0, document_.size()}); }

void TextEditor::move(Motion motion, bool extend, std::size_t pageLines) {
  const std::size_t line = document_.lineOf(cursor_);
  const std::size_t lastLine = document_.lineCount() - 1;
  switch (motion) {
    case Motion::kCharLeft:
      // Without Shift, Left on a selection lands on its start.
      if (!extend && hasSelection())
        return placeCursor(selection().start, false, false);
      return placeCursor(document_.previousCharacter(cursor_), extend, false);
    case Motion::kCharRight:
      if (!extend && hasSelection())
        return placeCursor(selection().end, false, false);
      return placeCursor(document_.nextCharacter(cursor_), extend, false);
    case Motion::kWordLeft:
      return placeCursor(document_.previousWord(cursor_), extend, false);
    case Motion::kWordRight:
      return placeCursor(document_.nextWord(cursor_), extend, false);
    case Motion::kLineStart:
      return placeCursor(document_.lineStart(line), extend, false);
    case Motion::kLineEnd:
      return placeCursor(document_.lineEnd(line), extend, false);
    case Motion::kLineUp:
    case Motion::kPageUp: {
      const std::size_t step = motion == Motion::kLineUp ? 1 : std::max<std::size_t>(pageLines, 1);
      if (line == 0)
        return placeCursor(0, extend, true);
      return placeCursor(offsetAtCell(line - std::min(step, line), goalCell()), extend, true);
    }
    case Motion::kLineDown:
    case Motion::kPageDown: {
      const std::size_t step = motion == Motion::kLineDown ? 1 : std::max<std::size_t>(pageLines, 1);
      if (line == lastLine)
        return placeCursor(document_.size(), extend, true);
      return placeCursor(offsetAtCell(std::min(line + step, lastLine), goalCell()), extend, true);
    }
    case Motion::kTextStart:
      return placeCursor(0, extend, false);
    case Motion::kTextEnd:
      return placeCursor(document_.size(), extend, false);
  }
}

// Inserts behind the range before erasing it, because only the insertion can fail and the text is
// then still whole. Replacing 1 to 3 of "abcd" by "X" gives "abcXd" and then "aXd". The removed
// bytes are copied beforehand, as undo needs them.
bool TextEditor::replaceRange(TextRange range, std::string_view text, EditKind kind) {
  const CursorState before{cursor_, anchor_};
  TextChange change{range.start, document_.copy(range), std::string(text)};
  if (!document_.insert(range.end, text))
    return false;
  document_.erase(range);
  // The new bytes may join the ones around them into other characters (a
  // lead byte pasted before a lone continuation byte): the cursor goes on to
  // the end of the character that holds the end of the new text.
  cursor_ = anchor_ = document_.characterEnd(range.start + text.size());
  goalCell_ = kNoGoal;
  history_.record(kind, std::move(change), before, {cursor_, anchor_});
  return true;
}

bool TextEditor::replaceSelection(std::string_view text, EditKind kind) {
  return replaceRange(selection(), text, kind);
}

// Works on the exact bytes rather than the selection, which select() may have widened to whole
// characters. A match that cuts through a character thus replaces only what was matched.
bool TextEditor::replaceBytes(TextRange range, std::string_view text, EditKind kind) {
  range.end = std::min(range.end, document_.size());
  range.start = std::min(range.start, range.end);
  return replaceRange(range, text, kind);
}

bool TextEditor::type(std::string_view text) {
  if (text.empty())
    return true;
  std::string own;
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    own = document_.withOwnLineEnds(text);
    // text now views own, which therefore has to live until replaceRange returns.
    text = own;
  }
  if (hasSelection())
    return replaceRange(selection(), text, EditKind::kTyping);
  TextRange range{cursor_, cursor_};
  // Takes in one existing character for each one typed, but never the line end. Typing "xyz" at
  // offset 1 of "abc" covers only "bc" and gives "axyz".
  if (overwrite_) {
    const std::size_t lineEnd = document_.lineEnd(document_.lineOf(cursor_));
    for (std::size_t n = typedCharacters(text); n > 0 && range.end < lineEnd; --n)
      range.end = std::min(document_.nextCharacter(range.end), lineEnd);
  }
  return replaceRange(range, text, EditKind::kTyping);
}

bool TextEditor::newLine() { return type(document_.newline()); }

bool TextEditor::deleteBackward() {
  if (hasSelection())
    return replaceRange(selection(), {}, EditKind::kDeleting);
  // Nothing to delete counts as success, since false stands for a failed replacement.
  if (cursor_ == 0)
    return true;
  return replaceRange({document_.previousCharacter(cursor_), cursor_}, {}, EditKind::kDeleting);
}

bool TextEditor::deleteForward() {
  if (hasSelection())
    return replaceRange(selection(), {}, EditKind::kDeleting);
  if (cursor_ >= document_.size())
    return true;
  return replaceRange({cursor_, document_.nextCharacter(cursor_)}, {}, EditKind::kDeleting);
}

bool TextEditor::paste(std::string_view text) {
  if (text.empty())
    return true;  // an empty clipboard leaves the selection alone
  // Closing the step on both sides keeps the paste apart from the typing before and after it, so
  // it is undone alone.
  history_.closeStep();
  const bool done = replaceRange(selection(), document_.withOwnLineEnds(text), EditKind::kPaste);
  history_.closeStep();
  return done;
}

std::string TextEditor::cut() {
  if (!hasSelection())
    return {};
  // The text must be copied out first, as the replacement removes it and collapses the selection.
  std::string text = selectedText();
  history_.closeStep();
  replaceRange(selection(), {}, EditKind::kCut);
  history_.closeStep();
  return text;
}

bool TextEditor::clear() {
  if (!hasSelection())
    return true;
  history_.closeStep();
  const bool done = replaceRange(selection(), {}, EditKind::kClear);
  history_.closeStep();
  return done;
}

// Edits recorded from here to endStep form one group, so the two calls must come in pairs.
// runSearch leaves its loop only by break for that reason, and so reaches endStep.
void TextEditor::beginStep(EditKind kind) { history_.beginGroup(kind, {cursor_, anchor_}); }

void TextEditor::endStep() { history_.endGroup({cursor_, anchor_}); }

// Swaps one recorded text for the other at the change's offset. Undoing "bc" replaced by "X" at 1
// turns "aXd" back into "abcd".
bool TextEditor::apply(const TextChange& change, bool forward) {
  const std::string& out = forward ? change.removed : change.inserted;
  const std::string& in = forward ? change.inserted : change.removed;
  document_.erase({change.offset, change.offset + out.size()});
  return document_.insert(change.offset, in);
}

bool TextEditor::undo() {
  if (!history_.canUndo())
    return false;
  const UndoStep& step = history_.takeUndo();
  // Goes from the last change to the first, because each offset refers to the text as the changes
  // before it left it. Redo runs forwards for the same reason.
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
    if (!apply(*it, false))
      return false;
  cursor_ = step.before.cursor;
  anchor_ = step.before.anchor;
  goalCell_ = kNoGoal;
  return true;
}

bool TextEditor::redo() {
  if (!history_.canRedo())
    return false;
  const UndoStep& step = history_.takeRedo();
  for (const TextChange& change : step.changes)
    if (!apply(change, true))
      return false;
  // The recorded state is put back as it was, selection included, without placeCursor.
  cursor_ = step.after.cursor;
  anchor_ = step.after.anchor;
  goalCell_ = kNoGoal;
  return true;
}

void TextEditor::markSaved() {
  history_.markSaved();
}

}  // namespace ferret
