#include "question/run_question.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/character_classes.h"
#include "base/decimal_reader.h"
#include "session/search_operation.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "sources/source_catalogue.h"

namespace ferret {
namespace {

// Room for the formats filled with a 1000-character server and a name.
constexpr std::size_t kMessageRoom = 2 * kSessionTargetCapacity + 64;

template <typename... Texts>
std::string formatted(const char* format, Texts... texts) {
  char message[kMessageRoom];
  std::snprintf(message, sizeof message, format, texts...);
  return message;
}

// Leading white space skipped, an optional sign, digits up to the first
// other character; no digits give 0. The text has at most two characters.
long decimalValue(std::string_view text) {
  const std::optional<DecimalNumber> number =
      readDecimal(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return number ? number->value : 0;
}

void clearShownResults(QuestionData& data, QuestionView& view) {
  data.clearResults();
  view.refreshList(QuestionList::kResults);
  view.showDocumentCount(data.documentCountText());
}

// Asks one source; false when it is not in the catalogue (the run stops). A
// failed connection leaves its message in connectionError.
bool askSource(Session& session, QuestionData& data, QuestionView& view, const std::string& name,
               std::string& connectionError) {
  const int index = findSourceByName(name.c_str());
  if (index < 0)
    return false;
  const SourceDescription& source = sourceCatalogue.entry(index);
  session.setSessionTarget(source.server.c_str(), source.port.c_str(), source.database.c_str());
  const SessionTarget& target = session.sessionTarget;
  setMessage(data, view, formatted(kTryingToConnectFormat, target.server, name.c_str()));
  if (openConnection(session) != 0) {
    connectionError = formatted(kErrorConnectingFormat, target.server);
    setMessage(data, view, connectionError);
    return true;
  }
  setMessage(data, view, formatted(kSearchingDatabaseFormat, target.database));
  FeedbackList feedback(data.relevantEntries);
  if (SearchResponse* response = searchSource(session, data.maxDocs, feedback.count(), feedback.references())) {
    mergeResults(data, *response, target);
    releaseSearchResult(response);
  }
  return true;
}

}  // namespace

void mergeResults(QuestionData& data, const SearchResponse& response, const SessionTarget& target) {
  // The sum is kept within the count's range: a server's number is not trusted
  // to be small.
  const long sum = static_cast<long>(data.documentCount) + response.numberOfRecordsReturned;
  data.documentCount = static_cast<std::int16_t>(
      std::clamp<long>(sum, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  appendResponseEntries(data.resultEntries, response, target.server, target.port, target.database,
                        typeTableTextFlag);
}

void runQuestion(Session& session, QuestionData& data, QuestionView& view) {
  clearShownResults(data, view);
  session.setQueryText(data.query.c_str());
  data.maxDocs = static_cast<std::int32_t>(decimalValue(data.maxDocsText));
  if (data.maxDocs <= 0) {
    view.showError(kInvalidMaxDocsMessage);
    return;
  }
  if (data.selectedSources.empty())
    view.showError(kNoSourcesMessage);
  // A copy: the names must not change under the run, whatever the view does.
  const std::vector<std::string> names = data.selectedSources.items();
  // The message line is cleared when the run is over, except that a source
  // that could not be reached stays named there: otherwise a run whose
  // sources are all down would end looking like one that found nothing.
  std::string connectionError;
  for (const std::string& name : names)
    if (!askSource(session, data, view, name, connectionError))
      break;
  setMessage(data, view, connectionError);
  data.rebuildResultLines();
  view.refreshList(QuestionList::kResults);
  view.showDocumentCount(data.documentCountText());
}

}  // namespace ferret
