#pragma once
// Find, Replace and Search again as the editor windows run them.
//
// One SearchState serves every editor window for the whole run: the Find and
// Replace dialogs start from it and write back into it unless cancelled, and
// Search again runs it as it stands. Its flag word uses the dialogs' check
// box bits plus kSearchDoReplace, which is set while the operation is a
// replacement.
//
// runSearch starts at the cursor. Each occurrence found is selected; for a
// replacement with kSearchPromptOnReplace the prompt is asked (the window
// brings the selection into view and asks "replace this one?"). Yes
// replaces, No skips, Cancel stops. Without kSearchReplaceAll the operation
// ends after the first occurrence. All replacements of one run are one undo
// step. The outcome tells the window whether to report "not found".

#include <cstdint>
#include <functional>
#include <string>

#include "editor/text_editor.h"
#include "editor/text_search.h"

namespace ferret {

inline constexpr std::uint16_t kSearchCaseSensitive = 0x0001;
inline constexpr std::uint16_t kSearchWholeWords = 0x0002;
inline constexpr std::uint16_t kSearchPromptOnReplace = 0x0004;
inline constexpr std::uint16_t kSearchReplaceAll = 0x0008;
inline constexpr std::uint16_t kSearchDoReplace = 0x0010;

/// The remembered find text, replacement text and flag word.
struct SearchState {
  std::string findText;
  std::string replaceText;
  std::uint16_t flags = 0;

  SearchOptions options() const {
    return {(flags & kSearchCaseSensitive) != 0, (flags & kSearchWholeWords) != 0};
  }
};

/// The search state shared by all editor windows.
SearchState& sharedSearchState();

/// The answer to the replacement prompt.
enum class ReplaceAnswer { kYes, kNo, kCancel };

/// Asked with the occurrence selected in editor.
using ReplacePrompt = std::function<ReplaceAnswer(TextEditor& editor)>;

/// How a search ended.
enum class SearchOutcome {
  kFound,        // an occurrence is selected (and replaced, for a single replace)
  kNotFound,     // no (further) occurrence: the window says so
  kFinished,     // a replace-all run ended or the user cancelled: nothing to say
  kOutOfMemory,  // a replacement did not fit; the text is as it was before it
};

/// Runs the search or replacement that state describes on editor.
SearchOutcome runSearch(TextEditor& editor, const SearchState& state, const ReplacePrompt& prompt);

}  // namespace ferret
