#pragma once
// The history of an input line: the texts entered before, newest first.
//
// Each history list is known by its number (the change-directory dialog
// uses 0, the file dialogs 100 and 101). Recording a text moves it to the
// front; empty texts are not kept; a list keeps at most kHistoryLimit texts.

#include <cstddef>
#include <string>
#include <vector>

namespace ferret {

inline constexpr std::size_t kHistoryLimit = 20;

/// The texts of history list id, newest first.
const std::vector<std::string>& historyItems(int id);

/// Records text at the front of history list id.
void recordHistory(int id, const std::string& text);

/// Empties every history list.
void clearHistories();

}  // namespace ferret
