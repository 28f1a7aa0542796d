/*
 * Keeps edit steps on an undo and a redo stack. Recording first discards the redo stack, then
 * extends the newest step or pushes another. Taking a step only moves it across and hands it out;
 * applying its changes is left to the caller. The saved state is a depth of the undo stack.
 */
#include "editor/undo_history.h"

#include <utility>

namespace ferret {
namespace {

constexpr std::size_t kNeverSaved = static_cast<std::size_t>(-1);

}  // namespace

bool UndoHistory::continues(EditKind kind, const TextChange& change) const {
  if (!open_ || done_.empty() || done_.back().kind != kind)
    return false;
  if (kind != EditKind::kTyping && kind != EditKind::kDeleting)
    return false;
  // After "ab" typed at offset 10, typing continues only at 12. After a deletion at 10, Backspace
  // removing one byte at 9 fits, since 9 + 1 = 10.
  const TextChange& last = done_.back().changes.back();
  if (kind == EditKind::kTyping)
    return change.offset == last.offset + last.inserted.size();
  // Del keeps the offset, Backspace moves it back by what it removed.
  return change.offset == last.offset || change.offset + change.removed.size() == last.offset;
}

void UndoHistory::record(EditKind kind, TextChange change, CursorState before, CursorState after) {
  dropRedo();
  if (grouping_) {
    // The step is pushed with the first change, so a group without changes leaves nothing to undo.
    if (!groupStarted_) {
      done_.push_back(UndoStep{groupKind_, {}, groupBefore_, after});
      groupStarted_ = true;
    }
    done_.back().changes.push_back(std::move(change));
    done_.back().after = after;
    return;
  }
  if (continues(kind, change)) {
    UndoStep& step = done_.back();
    TextChange& last = step.changes.back();
    // Only pure insertions are joined; a change that replaced a selection keeps its own entry.
    if (kind == EditKind::kTyping && change.removed.empty() && last.removed.empty())
      last.inserted += change.inserted;
    else
      step.changes.push_back(std::move(change));
    step.after = after;
    return;
  }
  done_.push_back(UndoStep{kind, {}, before, after});
  done_.back().changes.push_back(std::move(change));
  open_ = true;
}

void UndoHistory::dropRedo() {
  undone_.clear();
  // Saved at depth 5, undone to 3: two new edits would reach 5 again with different text.
  if (savedDepth_ != kNeverSaved && savedDepth_ > done_.size())
    savedDepth_ = kNeverSaved;  // the saved state was undone and can no longer come back
}

void UndoHistory::beginGroup(EditKind kind, CursorState before) {
  grouping_ = true;
  groupStarted_ = false;
  groupKind_ = kind;
  groupBefore_ = before;
  open_ = false;
}

void UndoHistory::endGroup(CursorState after) {
  if (grouping_ && groupStarted_)
    done_.back().after = after;
  grouping_ = groupStarted_ = false;
}

const UndoStep& UndoHistory::takeUndo() {
  open_ = false;
  // Requires a non-empty stack. The returned reference holds only until the redo stack changes.
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return undone_.back();
}

const UndoStep& UndoHistory::takeRedo() {
  open_ = false;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return done_.back();
}

void UndoHistory::markSaved() {
  // Merging would change the text without changing the depth.
  open_ = false;  // later typing starts a step of its own
  savedDepth_ = done_.size();
}

void UndoHistory::clear() {
  done_.clear();
  undone_.clear();
  open_ = grouping_ = groupStarted_ = false;
  savedDepth_ = 0;
}

// Counts text and change structs, not the step structs or spare capacity.
std::size_t UndoHistory::heldBytes() const {
  std::size_t total = 0;
  for (const auto* stack : {&done_, &undone_})
    for (const UndoStep& step : *stack)
      for (const TextChange& change : step.changes)
        total += change.removed.size() + change.inserted.size() + sizeof(TextChange);
  return total;
}

}  // namespace ferret
