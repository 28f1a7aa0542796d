#include "editor/search_replace.h"

namespace ferret {
namespace {

// One occurrence (found) handled; false when the run ends with outcome. from
// becomes the offset the next search starts at: after the new text when the
// occurrence was replaced, after the occurrence when it was skipped, so that
// every pass moves on, whatever characters the match cuts through.
bool replaceStep(TextEditor& editor, const SearchState& state, const ReplacePrompt& prompt, TextRange found,
                 std::size_t& from, SearchOutcome& outcome) {
  ReplaceAnswer answer = ReplaceAnswer::kYes;
  if ((state.flags & kSearchPromptOnReplace) != 0 && prompt)
    answer = prompt(editor);
  if (answer == ReplaceAnswer::kCancel) {
    outcome = SearchOutcome::kFinished;
    return false;
  }
  from = found.end;
  if (answer == ReplaceAnswer::kYes) {
    if (!editor.replaceBytes(found, state.replaceText, EditKind::kReplace)) {
      outcome = SearchOutcome::kOutOfMemory;
      return false;
    }
    from = found.start + state.replaceText.size();
  }
  if ((state.flags & kSearchReplaceAll) == 0) {
    outcome = SearchOutcome::kFound;
    return false;
  }
  return true;
}

}  // namespace

SearchState& sharedSearchState() {
  // The last search and its options are shared by every editor window, so
  // that Search again (Ctrl-L) repeats it in whichever window is in front.
  static SearchState state;
  return state;
}

SearchOutcome runSearch(TextEditor& editor, const SearchState& state, const ReplacePrompt& prompt) {
  const bool replacing = (state.flags & kSearchDoReplace) != 0;
  const bool all = replacing && (state.flags & kSearchReplaceAll) != 0;
  if (replacing)
    editor.beginStep(EditKind::kReplace);
  SearchOutcome outcome = SearchOutcome::kNotFound;
  std::size_t from = editor.cursor();
  for (;;) {
    const auto found = findForward(editor.document(), from, state.findText, state.options());
    if (!found) {
      outcome = all ? SearchOutcome::kFinished : SearchOutcome::kNotFound;
      break;
    }
    editor.select(*found);
    if (!replacing) {
      outcome = SearchOutcome::kFound;
      break;
    }
    if (!replaceStep(editor, state, prompt, *found, from, outcome))
      break;
  }
  if (replacing)
    editor.endStep();
  return outcome;
}

}  // namespace ferret
