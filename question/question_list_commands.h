#pragma once
// The list commands of a question window, on its data.
//
// Usage: the window passes the focused item of the list the command acts on
// (nullopt for an empty list) and refreshes nothing itself:
//
//   case cmAddSource:      addSource(data, *this, focusedIndexOf(availableList));
//   case cmDeleteSource:   deleteSource(data, *this, focusedIndexOf(sourcesList));
//   case cmRelateDocument: relateDocument(data, *this, focusedIndexOf(resultsList));
//   case cmRemoveRelevant: removeRelevant(data, *this, focusedIndexOf(relevantList));
//   case cmRefreshSources: refreshAvailable(data, *this);
//   case cmViewSource:     if (auto path = sourceFileToView(data, focusedIndexOf(availableList)))
//                            openEditWindow(*path, true);
//
// Each command changes the data and calls view.refreshList for the list whose
// collection it changed. Refusals are error boxes: Del with no selected
// sources, and Relate once kFeedbackLimit documents are marked (only that many
// travel with a search).

#include <optional>
#include <string>

#include "question/question_data.h"
#include "question/question_view.h"

namespace ferret {

inline constexpr const char* kOnlySelectedMessage = "Only Selected sources can be deleted";
inline constexpr const char* kRelevantLimitMessage = "At most 10 documents can be marked relevant";

/// Adds the focused available source to the selected sources.
void addSource(QuestionData& data, QuestionView& view, FocusedItem focusedAvailable);
/// Removes the focused selected source.
void deleteSource(QuestionData& data, QuestionView& view, FocusedItem focusedSource);
/// Marks the focused result as relevant (a copy of its entry).
void relateDocument(QuestionData& data, QuestionView& view, FocusedItem focusedResult);
/// Removes the first relevant entry of the focused relevant line.
void removeRelevant(QuestionData& data, QuestionView& view, FocusedItem focusedRelevant);
/// Reloads the available sources from the catalogue.
void refreshAvailable(QuestionData& data, QuestionView& view);
/// The description file of the focused available source; nullopt when the
/// line is a single blank or no catalogue entry has that name.
std::optional<std::string> sourceFileToView(const QuestionData& data, FocusedItem focusedAvailable);

}  // namespace ferret
