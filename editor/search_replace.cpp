#include "editor/search_replace.h"

namespace ferret {
namespace {

// One occurrence handled; false when the run ends with outcome.
bool replaceStep(TextEditor& editor, const SearchState& state, const ReplacePrompt& prompt, SearchOutcome& outcome) {
  ReplaceAnswer answer = ReplaceAnswer::kYes;
  if ((state.flags & kSearchPromptOnReplace) != 0 && prompt)
    answer = prompt(editor);
  if (answer == ReplaceAnswer::kCancel) {
    outcome = SearchOutcome::kFinished;
    return false;
  }
  if (answer == ReplaceAnswer::kYes && !editor.replaceSelection(state.replaceText, EditKind::kReplace)) {
    outcome = SearchOutcome::kOutOfMemory;
    return false;
  }
  if ((state.flags & kSearchReplaceAll) == 0) {
    outcome = SearchOutcome::kFound;
    return false;
  }
  return true;
}

}  // namespace

SearchState& sharedSearchState() {
  static SearchState state;
  return state;
}

SearchOutcome runSearch(TextEditor& editor, const SearchState& state, const ReplacePrompt& prompt) {
  const bool replacing = (state.flags & kSearchDoReplace) != 0;
  const bool all = replacing && (state.flags & kSearchReplaceAll) != 0;
  if (replacing)
    editor.beginStep(EditKind::kReplace);
  SearchOutcome outcome = SearchOutcome::kNotFound;
  for (;;) {
    const auto found = findForward(editor.document(), editor.cursor(), state.findText, state.options());
    if (!found) {
      outcome = all ? SearchOutcome::kFinished : SearchOutcome::kNotFound;
      break;
    }
    editor.select(*found);
    if (!replacing) {
      outcome = SearchOutcome::kFound;
      break;
    }
    if (!replaceStep(editor, state, prompt, outcome))
      break;
  }
  if (replacing)
    editor.endStep();
  return outcome;
}

}  // namespace ferret
