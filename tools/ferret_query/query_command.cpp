/*
 * Carries one query from source files to printed results and an optional fetch. runQueryCommand
 * reads the sources, asks them, merges the answers, prints the list and only then fetches the
 * chosen document over the caller's session. A Reporter made at the start collects messages from
 * the steps that follow, and its count feeds the exit status, so one failing source does not keep
 * the others from being listed but still makes the run fail.
 */
#include "tools/ferret_query/query_command.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "base/configuration_lines.h"
#include "base/data_file_places.h"
#include "base/error_box.h"
#include "base/settings.h"
#include "protocol/owned_units.h"
#include "session/retrieval_operation.h"
#include "session/run_limits_configuration.h"
#include "session/search_operation.h"
#include "session/search_run.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "session/text_filters.h"
#include "sources/source_catalogue.h"
#include "sources/source_file.h"
#include "sources/type_table.h"
#include "tools/ferret_query/merged_results.h"
#include "tools/ferret_query/text_progress_bar.h"

namespace ferret {
namespace {

constexpr const char* kDefaultSpoolFile = "./wais.$$$";

// Collects the run's messages: every one is printed and counts as a failure.
class Reporter {
 public:
  // The handler captures this, so the object must stay where it was built; the destructor puts the
  // former handler back before the captured pointer goes stale.
  explicit Reporter(std::FILE* err) : err_(err) {
    previous_ = setErrorBoxHandler([this](const char* text) { report(text != nullptr ? text : ""); });
  }
  ~Reporter() { setErrorBoxHandler(previous_); }

  // Line breaks at the end are dropped and inner ones become blanks before printable runs, which
  // would otherwise show them as '?': "a\nb\n" is printed as "a b".
  void report(const std::string& text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
      line.pop_back();
    for (char& c : line)
      if (c == '\n')
        c = ' ';
    std::fprintf(err_, "ferret-query: %s\n", printable(line).c_str());
    std::fflush(err_);
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::FILE* err_;
  ErrorBoxHandler previous_;
  int count_ = 0;
};

// With a type table the flag is looked up by type; without one, only an exact match with
// kTextDocumentType gives 1.
TextFlagOf textFlagFunction(bool haveTypeTable) {
  if (haveTypeTable)
    return [](const char* type) { return typeTextFlag(findTypeIndex(type)); };
  return [](const char* type) { return static_cast<std::int16_t>(std::strcmp(type, kTextDocumentType) == 0); };
}

// Reads ferret.typ from the current directory when there is one.
bool loadOptionalTypeTable(Reporter& reporter, bool& haveTypeTable) {
  haveTypeTable = std::filesystem::exists(kTypeTableFileName);
  if (haveTypeTable && readTypeTable(kTypeTableFileName) != 0) {
    reporter.report(std::string("cannot read the type table ") + kTypeTableFileName);
    return false;
  }
  return true;
}

// Searches from the end, so if a path occurs twice the later entry wins. The pointer leads into
// the catalogue; runQueryCommand copies the fields it needs before it reads the next file.
const SourceDescription* sourceReadFrom(const std::string& path) {
  const auto& entries = sourceCatalogue.entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->path == path)
      return &*it;
  return nullptr;
}

const SourceDescription* readSource(const std::string& path, Reporter& reporter) {
  // If a message already came through the error box handler during the read, the count has moved
  // and the general message is left out.
  const int before = reporter.count();
  if (readSourceFile(path.c_str()) != 0) {
    if (reporter.count() == before)
      reporter.report(path + ": not a complete source description (Headline:, ip-name, tcp-port, database-name)");
    return nullptr;
  }
  return sourceReadFrom(path);
}

// Every source asked with the run's engine: one after another on session
// when the overall limit is 1, else at once on sessions of their own.
std::vector<SourceOutcome> askSources(Session& session, const std::vector<RunSource>& sources,
                                      const RunQuestion& question, const RunLimits& limits) {
  std::vector<SourceOutcome> outcomes;
  // Here the sources share the caller's session, and limits.perServer plays no part, as only one
  // search runs at a time.
  if (limits.overall <= 1) {
    for (const RunSource& source : sources)
      outcomes.push_back(askRunSource(session, source, question, false));
    return outcomes;
  }
  SearchRun run(sources, question, limits);
  run.start();
  while (run.wait(std::chrono::milliseconds(100))) {
  }
  outcomes = std::move(run.outcomes());
  // A moved-from vector has unspecified contents; clearing it makes sure that run keeps none of
  // the outcomes now handed to the caller.
  run.outcomes().clear();
  return outcomes;
}

// The client's limits: its defaults, then the ferret.cnf it would read,
// then the options.
RunLimits queryRunLimits(const QueryOptions& options) {
  RunLimits limits;
  readRunLimits(findDataFile(kConfigurationFileName).c_str(), limits);
  limits.overall = options.maxSearches.value_or(limits.overall);
  limits.perServer = options.maxSearchesPerServer.value_or(limits.perServer);
  return limits;
}

std::string capitalized(std::string text) {
  if (!text.empty())
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Reports and merges the outcomes in the order the sources were given.
void mergeOutcomes(const std::vector<RunSource>& sources, std::vector<SourceOutcome>& outcomes, const TextFlagOf& flag,
                   MergedResults& results, Reporter& reporter) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const RunSource& source = sources[i];
    // outcomes[i] belongs to sources[i], so both lists must have the same length and order.
    const SourceOutcome& outcome = outcomes[i];
    for (const std::string& message : outcome.messages)
      reporter.report(message);
    // A search that failed after connecting shows its failure text when that text begins with "no
    // answer" or when the outcome carries no messages; otherwise the messages printed just above
    // stand for the details.
    if (outcome.state != SourceState::kAnswered || outcome.response == nullptr) {
      if (!outcome.connected)
        reporter.report("Error connecting to " + source.server + " (" + source.name + "): " +
                        capitalized(outcome.failure));
      else if (outcome.failure.rfind("no answer", 0) == 0 || outcome.messages.empty())
        reporter.report(source.name + ": the search failed (" + outcome.failure + ")");
      else
        reporter.report(source.name + ": the search failed");
      continue;
    }
    const SessionTarget target =
        makeSessionTarget(source.server.c_str(), source.port.c_str(), source.database.c_str());
    for (const std::string& text :
         results.merge(*outcome.response, source.name, target.server, target.port, target.database, flag))
      reporter.report(source.name + ": server diagnostic: " + text);
  }
  // Must stay after the loop, since merge reads the responses there.
  releaseOutcomes(outcomes);
}

// printable also turns a tab inside a field into '?', so the tabs between the four fields stay
// unambiguous.
void printResults(const MergedResults& results, std::FILE* out) {
  for (const QueryResult* result : results.ordered()) {
    const ResultEntry& e = result->entry;
    std::fprintf(out, "%s\t%s\t%ld\t%s\n", printable(e.headline).c_str(), printable(e.type).c_str(),
                 static_cast<long>(e.size), printable(result->sourceName).c_str());
  }
  std::fflush(out);
}

// Runs as a signal handler, where stdio and most library calls are not allowed, so it only passes
// the request on.
void interrupted(int) {
  TextProgressBar::requestStop();
}

bool fetch(Session& session, const ResultEntry& entry, int index, Reporter& reporter, std::FILE* err) {
  session.setSessionTarget(entry.server.c_str(), entry.port.c_str(), entry.database.c_str());
  if (openConnection(session) != 0) {
    reporter.report("Error connecting to " + entry.server + ": " + session.connection.errorText());
    return false;
  }
  TextProgressBar bar(err, ::isatty(::fileno(err)) != 0);
  // The session points to a local object from here on; the former display must be back before this
  // function returns.
  ProgressDisplay* previous = std::exchange(session.progressDisplay, &bar);
  const auto previousHandler = std::signal(SIGINT, interrupted);
  const int before = reporter.count();
  const int result = retrieveDocument(session, entry.type.c_str(), entry.documentId, entry.size,
                                      entry.headline.c_str(), entry.isText);
  std::signal(SIGINT, previousHandler);
  session.progressDisplay = previous;
  // A message reported during the transfer counts as a failure even when retrieveDocument returned
  // 0.
  if (result != 0 || reporter.count() != before) {
    reporter.report("result " + std::to_string(index) + " was not fetched completely");
    return false;
  }
  std::fprintf(err, "ferret-query: result %d saved in %s\n", index, spoolPath);
  return true;
}

}  // namespace

int runQueryCommand(Session& session, const QueryOptions& options, std::FILE* out, std::FILE* err) {
  Reporter reporter(err);
  std::snprintf(spoolPath, kPathSettingCapacity, "%s", options.outputPath.value_or(kDefaultSpoolFile).c_str());
  bool haveTypeTable = false;
  if (!loadOptionalTypeTable(reporter, haveTypeTable))
    return kQueryFailureStatus;
  const TextFlagOf flag = textFlagFunction(haveTypeTable);
  session.setQueryText(options.words.c_str());
  std::vector<RunSource> sources;
  for (const std::string& path : options.sourceFiles)
    if (const SourceDescription* source = readSource(path, reporter))
      sources.push_back({source->name, source->server, source->port, source->database});
  const RunQuestion question{options.words, options.maxDocuments, nullptr, 0};
  std::vector<SourceOutcome> outcomes = askSources(session, sources, question, queryRunLimits(options));
  MergedResults results;
  mergeOutcomes(sources, outcomes, flag, results, reporter);
  printResults(results, out);
  bool ok = reporter.count() == 0;
  if (options.getIndex) {
    const auto count = results.ordered().size();
    // The option parser accepts only numbers from 1 up, so the cast and the subtraction below
    // cannot wrap. With 3 results, 3 picks ordered()[2] and 4 is reported as missing.
    if (static_cast<std::size_t>(*options.getIndex) > count) {
      reporter.report("there is no result " + std::to_string(*options.getIndex) + " (" + std::to_string(count) +
                      " listed)");
      ok = false;
    } else {
      // fetch stands left of && so that it runs even when an earlier source failed and ok is
      // already false.
      ok = fetch(session, results.ordered()[static_cast<std::size_t>(*options.getIndex - 1)]->entry, *options.getIndex,
                 reporter, err) && ok;
    }
  }
  closeConnection(session);
  return ok ? kQuerySuccessStatus : kQueryFailureStatus;
}

}  // namespace ferret
