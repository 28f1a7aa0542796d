// A question over 100 sources behind a slow network, asked one after another
// and all at once, side by side in the same run.
//
// ferret-server serves db0..db99 (bench_server.h); between it and the client
// stands a delaying proxy (delaying_proxy.h) that adds a round trip of 50 ms
// (25 ms each way) or of 0 ms. Two layouts:
//   1 server   the 100 databases behind one proxy (one host and port)
//   10 servers ten proxies, ten databases behind each
// For each, runQuestion runs with the limits 1 and 1 (serial) and with the
// defaults, 32 overall and 8 per server (concurrent). Every run must list
// the same lines; the program fails when they differ or a source failed.
// The ten proxies reach the one ferret-server from ten loopback addresses,
// as ten servers would each see their own client.
//
// Usage: ferret_search_run_bench [repetitions]   (default 3; the serial run
// at 50 ms takes about 10 s, so it runs once)

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_server.h"
#include "bench/null_question_view.h"
#include "bench/delaying_proxy.h"
#include "question/question_data.h"
#include "question/run_question.h"
#include "session/search_run.h"
#include "session/session_connection.h"
#include "sources/source_catalogue.h"
#include "sources/type_table.h"

namespace ferret {
namespace {

constexpr const char* kWords = "river stones";
constexpr std::int32_t kMaxDocs = 40;

// The catalogue: source i on the proxy i * proxies / kSourceCount.
void fillCatalogue(const std::vector<std::unique_ptr<DelayingProxy>>& proxies) {
  sourceCatalogue.clear();
  typeTable = {{"TEXT", 1}};
  for (int i = 0; i < kSourceCount; ++i) {
    const std::string name = "Source " + std::to_string(1000 + i);
    const std::string& port = proxies[static_cast<std::size_t>(i) * proxies.size() / kSourceCount]->port();
    addCatalogueEntry(name.c_str(), ("db" + std::to_string(i)).c_str(), port.c_str(), "127.0.0.1",
                      (name + ".src").c_str());
  }
}

struct Timing {
  double milliseconds = 0;
  std::vector<std::string> lines;
  std::string message;
};

// The fastest of repetitions runs of the question with limits.
Timing timeRun(Session& session, RunLimits limits, int repetitions) {
  runLimits() = limits;
  Timing best;
  best.milliseconds = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    QuestionData data;
    for (const std::string& name : data.availableSources.items())
      data.selectedSources.insert(name);
    data.setQuery(kWords);
    data.setMaxDocsText(std::to_string(kMaxDocs));
    NullQuestionView view;
    const auto start = std::chrono::steady_clock::now();
    runQuestion(session, data, view);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    closeConnection(session);
    if (ms < best.milliseconds)
      best = Timing{ms, data.resultLines.items(), data.message};
  }
  return best;
}

bool report(const char* layout, int delay, const Timing& serial, const Timing& concurrent) {
  std::printf("%-10s %3d ms  %10.1f ms  %10.1f ms  %6.1fx\n", layout, delay, serial.milliseconds,
              concurrent.milliseconds, serial.milliseconds / concurrent.milliseconds);
  bool ok = true;
  if (serial.lines != concurrent.lines || serial.lines.empty()) {
    std::printf("  the two runs listed different lines (%zu, %zu)\n", serial.lines.size(), concurrent.lines.size());
    ok = false;
  }
  for (const Timing* t : {&serial, &concurrent})
    if (!t->message.empty()) {
      std::printf("  %s\n", t->message.c_str());
      ok = false;
    }
  return ok;
}

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  using namespace ferret;
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Session& session = prepareSession();
  const auto port = static_cast<std::uint16_t>(std::stoi(server().port()));
  std::printf("100 sources, %d repetitions (the best counts)\n", repetitions);
  std::printf("%-10s %6s  %13s  %13s  %7s\n", "layout", "rtt", "serial 1/1", "at once 32/8", "ratio");
  bool ok = true;
  for (const int roundTrip : {50, 0}) {
    for (const int servers : {1, 10}) {
      std::vector<std::unique_ptr<DelayingProxy>> proxies;
      for (int i = 0; i < servers; ++i)
        proxies.push_back(std::make_unique<DelayingProxy>(port, std::chrono::milliseconds(roundTrip / 2), i + 2));
      fillCatalogue(proxies);
      const Timing serial = timeRun(session, RunLimits{1, 1}, roundTrip > 0 ? 1 : repetitions);
      const Timing concurrent = timeRun(session, RunLimits{}, repetitions);
      ok = report(servers == 1 ? "1 server" : "10 servers", roundTrip, serial, concurrent) && ok;
    }
  }
  return ok && errorCount() == 0 ? 0 : 1;
}
