#include "question/question_data.h"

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

void QuestionData::clearResults() {
  resultEntries.clear();
  resultLines.clear();
  documentCount = 0;
}

void QuestionData::rebuildResultLines() {
  resultLines.clear();
  for (std::size_t i = 0; i < resultEntries.count(); ++i)
    resultLines.insert(resultEntries.at(i).headline);
}

void QuestionData::rebuildRelevantLines() {
  relevantLines.clear();
  for (std::size_t i = 0; i < relevantEntries.count(); ++i)
    relevantLines.insert(relevantEntries.at(i).headline);
}

std::string QuestionData::documentCountText() const {
  return std::to_string(documentCount) + " Documents";
}

}  // namespace ferret
