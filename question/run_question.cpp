#include "question/run_question.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/character_classes.h"
#include "base/decimal_reader.h"
#include "session/search_operation.h"
#include "session/search_run.h"
#include "session/session.h"
#include "session/session_connection.h"
#include "sources/source_catalogue.h"

namespace ferret {
namespace {

// Room for the formats filled with a 1000-character server and a name.
constexpr std::size_t kMessageRoom = 2 * kSessionTargetCapacity + 64;
// How long a run waits on the network between two looks at the user's input.
constexpr std::chrono::milliseconds kRunTick{40};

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
  data.runFailures.clear();
  data.runSourceCount = 0;
  data.runStopped = false;
  view.refreshList(QuestionList::kResults);
  view.showDocumentCount(data.documentCountText());
}

// The sources of the run, in the order chosen, each looked up in the catalogue.
struct PlannedSource {
  std::string name;
  bool found = false;
  RunSource source;
};

std::vector<PlannedSource> plan(const std::vector<std::string>& names) {
  std::vector<PlannedSource> planned;
  for (const std::string& name : names) {
    PlannedSource entry{name, false, {}};
    const int index = findSourceByName(name.c_str());
    if (index >= 0) {
      const SourceDescription& source = sourceCatalogue.entry(index);
      entry.found = true;
      entry.source = RunSource{name, source.server, source.port, source.database};
    }
    planned.push_back(std::move(entry));
  }
  return planned;
}

// The user's stop, remembered once seen: every later look answers the same.
class StopWatch {
 public:
  explicit StopWatch(QuestionView& view) : view_(view) {}
  bool operator()() {
    if (!stopped_)
      stopped_ = view_.runStopRequested();
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  QuestionView& view_;
  bool stopped_ = false;
};

// One source after another on the program's session, with the messages of
// each step; the stop check looks at the user's input during every wait.
void askInTurn(Session& session, QuestionData& data, QuestionView& view, const std::vector<PlannedSource>& planned,
               const RunQuestion& question, std::vector<SourceOutcome>& outcomes, StopWatch& stop) {
  auto savedStop = std::exchange(session.stopRequested, [&stop] { return stop(); });
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].found)
      continue;
    if (stop()) {
      outcomes[i].state = SourceState::kStopped;
      outcomes[i].failure = "stopped";
      continue;
    }
    const RunSource& source = planned[i].source;
    const SessionTarget target = makeSessionTarget(source.server.c_str(), source.port.c_str(), source.database.c_str());
    setMessage(data, view, formatted(kTryingToConnectFormat, target.server, source.name.c_str()));
    outcomes[i] = askRunSource(session, source, question, false,
                               [&] { setMessage(data, view, formatted(kSearchingDatabaseFormat, target.database)); });
    if (!outcomes[i].connected && outcomes[i].state == SourceState::kFailed)
      setMessage(data, view, formatted(kErrorConnectingFormat, target.server));
  }
  session.stopRequested = std::move(savedStop);
}

// Every source at once, within the limits; the message line counts the
// sources that have finished.
void askAtOnce(QuestionData& data, QuestionView& view, const std::vector<PlannedSource>& planned,
               const RunQuestion& question, std::vector<SourceOutcome>& outcomes, StopWatch& stop) {
  std::vector<RunSource> sources;
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (planned[i].found) {
      sources.push_back(planned[i].source);
      positions.push_back(i);
    }
  SearchRun run(std::move(sources), question, runLimits());
  run.start();
  std::size_t shown = run.size() + 1;
  do {
    const std::size_t finished = run.finished();
    if (finished != shown) {
      setMessage(data, view, formatted(kSearchingSourcesFormat, finished, run.size()));
      shown = finished;
    }
    if (stop()) {
      run.stop();
      break;
    }
  } while (run.wait(kRunTick));
  for (std::size_t k = 0; k < positions.size(); ++k)
    outcomes[positions[k]] = std::exchange(run.outcomes()[k], SourceOutcome{});
}

SessionTarget targetOf(const RunSource& source) {
  return makeSessionTarget(source.server.c_str(), source.port.c_str(), source.database.c_str());
}

// Merges the answers in the order the sources were chosen, whatever order
// they came in, and names every source without one.
void mergeInOrder(QuestionData& data, const std::vector<PlannedSource>& planned, std::vector<SourceOutcome>& outcomes) {
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].found) {
      data.runFailures.push_back({planned[i].name, kNotInCatalogueReason});
      continue;
    }
    SourceOutcome& outcome = outcomes[i];
    if (outcome.state == SourceState::kAnswered && outcome.response != nullptr)
      mergeResults(data, *outcome.response, targetOf(planned[i].source));
    else
      data.runFailures.push_back({planned[i].name, outcome.failure.empty() ? "stopped" : outcome.failure});
  }
  releaseOutcomes(outcomes);
}

}  // namespace

void mergeResults(QuestionData& data, const SearchResponse& response, const SessionTarget& target) {
  // The sum is kept within the count's range: a server's number is not trusted
  // to be small.
  const long sum = static_cast<long>(data.documentCount) + response.numberOfRecordsReturned;
  data.documentCount = static_cast<std::int16_t>(
      std::clamp<long>(sum, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  appendResponseEntries(data.resultEntries, response, target.server, target.port, target.database, typeTableTextFlag);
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
  const std::vector<PlannedSource> planned = plan(data.selectedSources.items());
  FeedbackList feedback(data.relevantEntries);
  const RunQuestion question{data.query, data.maxDocs, feedback.references(), feedback.count()};
  std::vector<SourceOutcome> outcomes(planned.size());
  StopWatch stop(view);
  if (runLimits().overall <= 1)
    askInTurn(session, data, view, planned, question, outcomes, stop);
  else
    askAtOnce(data, view, planned, question, outcomes, stop);
  mergeInOrder(data, planned, outcomes);
  data.runSourceCount = planned.size();
  data.runStopped = stop.stopped();
  // The message line is cleared when the run is over unless a source gave no
  // answer: then it names them, so that a run whose sources are all down
  // never ends looking like one that found nothing.
  setMessage(data, view, runFailureSummary(data.runFailures, data.runSourceCount, data.runStopped));
  data.rebuildResultLines();
  view.refreshList(QuestionList::kResults);
  view.showDocumentCount(data.documentCountText());
}

}  // namespace ferret
