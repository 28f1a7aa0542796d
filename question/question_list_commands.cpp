/*
 * Turns a list's focused index into its text, and that text into a change of the question's
 * collections. A focus that is missing or past the end leaves the data as it was. Data is changed
 * first and the view refreshed last, so the redraw finds the finished state. Result and relevant
 * lines lead back to their entries through the headline, since the lists hold only text.
 */
#include "question/question_list_commands.h"

#include <memory>

#include "question/feedback_list.h"
#include "sources/source_catalogue.h"

namespace ferret {
namespace {

constexpr const char* kBlankLine = " ";

// The text of a focused item of items; null when there is no such item.
template <typename Collection>
const std::string* focusedText(const Collection& items, FocusedItem focused) {
  // An index equal to the count is already past the end, so an empty collection accepts no focus,
  // not even 0.
  if (!focused || *focused >= items.count())
    return nullptr;
  return &items.at(*focused);
}

}  // namespace

void addSource(QuestionData& data, QuestionView& view, FocusedItem focusedAvailable) {
  const std::string* name = focusedText(data.availableSources, focusedAvailable);
  if (name == nullptr)
    return;
  data.selectedSources.insert(*name);
  view.refreshList(QuestionList::kSources);
}

void deleteSource(QuestionData& data, QuestionView& view, FocusedItem focusedSource) {
  if (data.selectedSources.empty()) {
    view.showError(kOnlySelectedMessage);
    return;
  }
  const std::string* name = focusedText(data.selectedSources, focusedSource);
  if (name == nullptr || *name == kBlankLine)
    return;
  // The argument is a copy because name points into the very collection that remove changes.
  data.selectedSources.remove(std::string(*name));
  view.refreshList(QuestionList::kSources);
}

void relateDocument(QuestionData& data, QuestionView& view, FocusedItem focusedResult) {
  const std::string* line = focusedText(data.resultLines, focusedResult);
  if (line == nullptr)
    return;
  // When several lines have the same text, this gives the first matching entry, whichever line has
  // the focus.
  const ResultEntry* entry = findEntry(data.resultEntries, *line);
  if (entry == nullptr)
    return;
  // Only kFeedbackLimit documents travel with a search; more would be marked in vain.
  if (data.relevantEntries.count() >= kFeedbackLimit) {
    view.showError(kRelevantLimitMessage);
    return;
  }
  // The copy belongs to relevantEntries, so it does not depend on how long the result entry lives.
  const ResultEntry* marked = data.relevantEntries.append(std::make_unique<ResultEntry>(*entry));
  data.relevantLines.insert(marked->headline);
  view.refreshList(QuestionList::kRelevant);
}

void removeRelevant(QuestionData& data, QuestionView& view, FocusedItem focusedRelevant) {
  if (data.relevantEntries.empty())
    return;
  const std::string* line = focusedText(data.relevantLines, focusedRelevant);
  if (line == nullptr)
    return;
  const ResultEntry* entry = findEntry(data.relevantEntries, *line);
  if (entry == nullptr)
    return;
  data.relevantEntries.remove(entry);
  // The removal destroyed the entry, so the pointer must not be used from here on. The lines are
  // made anew from the entries that remain.
  data.rebuildRelevantLines();
  view.refreshList(QuestionList::kRelevant);
}

void refreshAvailable(QuestionData& data, QuestionView& view) {
  data.refreshAvailable();
  view.refreshList(QuestionList::kAvailable);
}

std::optional<std::string> sourceFileToView(const QuestionData& data, FocusedItem focusedAvailable) {
  const std::string* name = focusedText(data.availableSources, focusedAvailable);
  if (name == nullptr || *name == kBlankLine)
    return std::nullopt;
  const int index = findSourceByName(name->c_str());
  if (index < 0)
    return std::nullopt;
  return sourceCatalogue.entry(index).path;
}

}  // namespace ferret
