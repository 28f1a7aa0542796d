// A question run over 100 sources of one ferret-server on 127.0.0.1, beside
// the session alone doing the same searches, in one run:
//   QuestionRun/100Sources   runQuestion over 100 selected sources (the
//                            databases db0..db99) until the result list and
//                            the count are ready to draw, with a view that
//                            draws nothing
//   SessionAlone/100Sources  openConnection, searchSource and
//                            releaseSearchResult for each of the 100 databases
// After the runs the program prints the question run's time as a multiple of
// the session's.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

#include "bench/bench_server.h"
#include "bench/null_question_view.h"
#include "bench/run_times_reporter.h"
#include "question/question_data.h"
#include "question/run_question.h"
#include "session/search_operation.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "sources/source_catalogue.h"
#include "sources/type_table.h"

namespace ferret {
namespace {

constexpr const char* kWords = "river stones";
constexpr std::int32_t kMaxDocs = 40;

std::string databaseName(int i) {
  return "db" + std::to_string(i);
}

void fillCatalogue() {
  sourceCatalogue.clear();
  typeTable = {{"TEXT", 1}};
  for (int i = 0; i < kSourceCount; ++i) {
    const std::string name = "Source " + std::to_string(1000 + i);
    addCatalogueEntry(name.c_str(), databaseName(i).c_str(), server().port().c_str(), "127.0.0.1",
                      (name + ".src").c_str());
  }
}

void QuestionRun(benchmark::State& state) {
  Session& session = prepareSession();
  fillCatalogue();
  QuestionData data;
  for (const std::string& name : data.availableSources.items())
    data.selectedSources.insert(name);
  data.setQuery(kWords);
  data.setMaxDocsText(std::to_string(kMaxDocs));
  NullQuestionView view;
  for (auto _ : state)
    runQuestion(session, data, view);
  if (data.resultLines.count() == 0)
    state.SkipWithError("the run listed nothing");
  state.counters["sources"] = kSourceCount;
  state.counters["lines"] = static_cast<double>(data.resultLines.count());
}

void SessionAlone(benchmark::State& state) {
  searchEverySource(state, kWords, kMaxDocs);
}

BENCHMARK(QuestionRun)->Name("QuestionRun/100Sources")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SessionAlone)->Name("SessionAlone/100Sources")->Unit(benchmark::kMillisecond)->UseRealTime();

/// The console report, then the question run over the session alone.
class RatioReporter : public RunTimesReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto run = timeOf("QuestionRun/100Sources");
    const auto alone = timeOf("SessionAlone/100Sources");
    if (run && alone)
      GetOutputStream() << "QuestionRun/100Sources: " << *run << " ms, " << *run / *alone
                        << " times the session alone (" << *alone << " ms)\n";
  }
};

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  ferret::RatioReporter reporter;
  return ferret::runSessionBenchmarks(argc, argv, reporter);
}
