#pragma once
// The Find and Replace dialogs.
//
// Find ("Text to find" with history list 10, "Case sensitive", "Whole words
// only") and Replace (the same find text, "New text" with history list 11,
// and also "Prompt on replace" and "Replace all") exchange the records of
// editor/search_dialog_records.h; the check boxes are the option bits in
// order. The texts start as proposals that typing replaces and take at most
// 79 characters. OK records the texts in their history lists.

#include <memory>

#include "editor/search_dialog_records.h"
#include "ui/modal_dialog.h"

namespace ferret {

/// History list of find texts (both dialogs).
inline constexpr int kFindHistory = 10;
/// History list of replacement texts.
inline constexpr int kReplaceHistory = 11;

/// A new Find dialog, centred on the desktop, not yet shown.
std::unique_ptr<TRecordDialog<FindDialogRecord>> makeFindDialog();

/// A new Replace dialog, centred on the desktop, not yet shown.
std::unique_ptr<TRecordDialog<ReplaceDialogRecord>> makeReplaceDialog();

}  // namespace ferret
