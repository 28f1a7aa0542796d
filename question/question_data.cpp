/*
 * Keeps the displayed lists in step with the data behind them. After resultEntries or
 * relevantEntries change, the caller runs the matching rebuild method, since the lines are copies
 * and do not follow by themselves.
 */
#include "question/question_data.h"

#include <vector>

#include "sources/source_catalogue.h"

namespace ferret {

QuestionData::QuestionData() : maxDocsText(std::to_string(kDefaultMaxDocs)) {
  refreshAvailable();
}

void QuestionData::setQuery(std::string_view text) {
  query = std::string(text.substr(0, kQueryTextLimit));
}

void QuestionData::setMaxDocsText(std::string_view text) {
  maxDocsText = std::string(text.substr(0, kMaxDocsTextLimit));
}

void QuestionData::refreshAvailable() {
  availableSources.clear();
  for (const SourceDescription& source : sourceCatalogue.entries())
    availableSources.insert(source.name);
}

// Leaves the relevant entries and their lines alone, so feedback marked earlier survives the
// clearing.
void QuestionData::clearResults() {
  resultEntries.clear();
  resultLines.clear();
  documentCount = 0;
}

void QuestionData::rebuildResultLines() {
  std::vector<std::string> lines;
  lines.reserve(resultEntries.count());
  for (std::size_t i = 0; i < resultEntries.count(); ++i)
    lines.push_back(resultEntries.at(i).headline);
  resultLines.assign(std::move(lines));
}

// Inserts one by one, so that StringCollection can drop a repeated headline; there may be fewer
// lines than entries.
void QuestionData::rebuildRelevantLines() {
  relevantLines.clear();
  for (std::size_t i = 0; i < relevantEntries.count(); ++i)
    relevantLines.insert(relevantEntries.at(i).headline);
}

std::string QuestionData::documentCountText() const {
  return std::to_string(documentCount) + " Documents";
}

}  // namespace ferret
