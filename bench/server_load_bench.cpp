// ferret-server under load from 1 and from 16 concurrent clients, an earlier
// server binary (BEFORE) beside the one built here (AFTER), in one run on the
// same corpus and the same questions. For each server and each client count:
//   qps        searches answered per second, all clients together, from the
//              moment every client is connected until the last answer
//   median,
//   p99        the time from sending a search to having read its whole answer
// Each client has its own connection, sends an initialisation first and then
// --queries searches one after the other (waiting for each answer), going
// round a fixed list of 200 questions of one to three words taken from the
// corpus itself; client c starts at question 13 * c. Both servers run at the
// same time and are measured in turn, --rounds times (before, after, before,
// after, ...); the summary gives the median of the rounds for each figure and
// the ratios after/before. Before the rounds, every question is asked of each
// server once (which also warms its caches) and the program reports how many
// found documents, so that a server that answers nothing cannot pass for fast.
//
//   ferret_server_load_bench CORPUS BEFORE [AFTER] [--rounds N] [--queries N] [--threads N]
//
// CORPUS: a directory of text, e.g. from scripts/make_bench_corpus.sh.
// BEFORE: any earlier ferret-server binary, e.g. the single-threaded server
// with the in-memory index of commit ede1da6:
//   git worktree add /tmp/oldserver ede1da6
//   cmake -S /tmp/oldserver -B /tmp/oldserver/build -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build /tmp/oldserver/build --target ferret-server
// AFTER defaults to the ferret-server of this build; its index is built first
// in a fresh temporary directory. --rounds defaults to 3, --queries (per
// client) to 500; --threads N is passed on to AFTER (otherwise it runs with
// its default number of worker threads). Use a release build. The program
// exits 1 when a server does not come up or an exchange fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/load_fixture.h"
#include "protocol/owned_units.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kQuestionCount = 200;
constexpr int kClientCounts[] = {1, 16};
constexpr const char* kDatabase = "corpus";

struct Settings {
  fs::path corpus;
  std::string before, after = FERRET_SERVER_PROGRAM;
  int rounds = 3;
  std::size_t queriesPerClient = 500;
  std::string afterThreads;
};

/// One measurement: some clients against one server.
struct Load {
  double qps = 0, medianMs = 0, p99Ms = 0;
  std::size_t failures = 0;
};

double percentile(std::vector<double>& values, double fraction) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

/// clients connections, each sending its searches one after the other.
Load measure(std::uint16_t port, const std::vector<MessageBytes>& searches, int clients, std::size_t perClient) {
  const MessageBytes init = initializeMessage();
  std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
  std::vector<std::size_t> failed(static_cast<std::size_t>(clients), 0);
  std::latch connected(clients + 1);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      const auto index = static_cast<std::size_t>(c);
      LoadClient client(port);
      if (!client.exchange(init))
        ++failed[index];
      times[index].reserve(perClient);
      connected.arrive_and_wait();
      for (std::size_t i = 0; i < perClient; ++i) {
        const LoadClock::time_point start = LoadClock::now();
        if (!client.exchange(searches[(i + index * 13) % searches.size()]))
          ++failed[index];
        times[index].push_back(secondsSince(start) * 1000);
      }
    });
  connected.arrive_and_wait();
  const LoadClock::time_point start = LoadClock::now();
  for (std::thread& thread : threads)
    thread.join();
  const double seconds = secondsSince(start);
  Load load;
  std::vector<double> all;
  for (std::size_t c = 0; c < times.size(); ++c) {
    all.insert(all.end(), times[c].begin(), times[c].end());
    load.failures += failed[c];
  }
  load.qps = static_cast<double>(all.size()) / seconds;
  load.medianMs = percentile(all, 0.5);
  load.p99Ms = percentile(all, 0.99);
  return load;
}

/// Asks every question once; prints how many found documents. False when an exchange or a decoding failed.
bool check(const char* name, std::uint16_t port, const std::vector<MessageBytes>& searches) {
  LoadClient client(port);
  std::vector<std::uint8_t> body;
  bool ok = client.exchange(initializeMessage(), body);
  std::size_t found = 0;
  long documents = 0;
  for (const MessageBytes& search : searches) {
    SearchResponse* decoded = nullptr;
    ok = client.exchange(search, body) &&
         decodeSearchResponse(decoded, body.data(), body.data() + body.size()) != nullptr && decoded != nullptr &&
         ok;
    const OwnedSearchResponse response(decoded);
    if (response != nullptr && response->numberOfRecordsReturned > 0) {
      ++found;
      documents += response->numberOfRecordsReturned;
    }
  }
  std::printf("%-6s  %zu of %zu questions found documents (%ld documents in all)%s\n", name, found,
              searches.size(), documents, ok ? "" : "; an exchange failed");
  std::fflush(stdout);
  return ok;
}

double medianOf(std::vector<double> values) {
  return percentile(values, 0.5);
}

/// rows[server][clientCount] across the rounds.
using Rounds = std::vector<Load>;

void printSummary(const Rounds (&results)[2][2]) {
  struct Row {
    const char* label;
    double Load::*figure;
  };
  const Row rows[] = {{"qps", &Load::qps}, {"median ms", &Load::medianMs}, {"p99 ms", &Load::p99Ms}};
  std::printf("\nmedian of the rounds       before       after   after/before\n");
  for (std::size_t k = 0; k < 2; ++k)
    for (const Row& row : rows) {
      double value[2];
      for (std::size_t s = 0; s < 2; ++s) {
        std::vector<double> values;
        for (const Load& load : results[s][k])
          values.push_back(load.*row.figure);
        value[s] = medianOf(values);
      }
      char label[64];
      std::snprintf(label, sizeof label, "%s, %d client%s", row.label, kClientCounts[k], kClientCounts[k] == 1 ? "" : "s");
      std::printf("%-24s %10.3f  %10.3f  %10.2f\n", label, value[0], value[1], value[1] / value[0]);
    }
}

int run(const Settings& settings) {
  const std::vector<std::string> questions = questionsFrom(settings.corpus, kQuestionCount);
  if (questions.empty()) {
    std::fprintf(stderr, "ferret_server_load_bench: no questions from %s\n", settings.corpus.c_str());
    return 1;
  }
  std::vector<MessageBytes> searches;
  for (const std::string& question : questions)
    searches.push_back(searchMessage(question, kDatabase));
  std::printf("corpus %s, %zu questions, e.g. \"%s\", \"%s\"; %zu searches per client, %d rounds, %u cores\n",
              settings.corpus.c_str(), questions.size(), questions[0].c_str(),
              questions[std::min<std::size_t>(1, questions.size() - 1)].c_str(), settings.queriesPerClient,
              settings.rounds, std::thread::hardware_concurrency());
  std::fflush(stdout);

  const testing::TempDirectory work;
  const std::string database = std::string(kDatabase) + "=" + settings.corpus.string();
  const ServerProcess before(settings.before, {"--database", database}, work.file("before.log"));
  std::printf("before  %s ready in %.2f s\n", settings.before.c_str(), before.readySeconds());
  std::fflush(stdout);
  std::vector<std::string> afterArguments{"--database", database, "--index-dir", work.file("index")};
  if (!settings.afterThreads.empty())
    afterArguments.insert(afterArguments.end(), {"--threads", settings.afterThreads});
  const ServerProcess after(settings.after, afterArguments, work.file("after.log"));
  std::printf("after   %s ready in %.2f s (building its index)%s%s\n", settings.after.c_str(), after.readySeconds(),
              settings.afterThreads.empty() ? "" : ", --threads ", settings.afterThreads.c_str());
  std::fflush(stdout);
  if (before.port() == 0 || after.port() == 0) {
    std::fprintf(stderr, "ferret_server_load_bench: a server did not come up\n");
    return 1;
  }
  bool ok = check("before", before.port(), searches);
  ok = check("after", after.port(), searches) && ok;

  const ServerProcess* servers[2] = {&before, &after};
  const char* names[2] = {"before", "after"};
  Rounds results[2][2];
  std::size_t failures = 0;
  for (int round = 1; round <= settings.rounds; ++round)
    for (std::size_t s = 0; s < 2; ++s)
      for (std::size_t k = 0; k < 2; ++k) {
        const Load load = measure(servers[s]->port(), searches, kClientCounts[k], settings.queriesPerClient);
        results[s][k].push_back(load);
        failures += load.failures;
        std::printf("round %d  %-6s  %2d client%s  qps %9.1f  median %8.3f ms  p99 %8.3f ms%s\n", round, names[s],
                    kClientCounts[k], kClientCounts[k] == 1 ? " " : "s", load.qps, load.medianMs, load.p99Ms,
                    load.failures == 0 ? "" : "  FAILURES");
        std::fflush(stdout);
      }
  printSummary(results);
  if (failures > 0)
    std::printf("%zu exchanges failed\n", failures);
  return ok && failures == 0 ? 0 : 1;
}

/// The positive number text, or 0.
long positive(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 ? value : 0;
}

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  ferret::Settings settings;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued = argument == "--rounds" || argument == "--queries" || argument == "--threads";
    if (valued && (i + 1 >= argc || ferret::positive(argv[i + 1]) == 0)) {
      std::fprintf(stderr, "%s: %s needs a positive number\n", argv[0], argument.c_str());
      return 2;
    }
    if (argument == "--rounds")
      settings.rounds = static_cast<int>(ferret::positive(argv[++i]));
    else if (argument == "--queries")
      settings.queriesPerClient = static_cast<std::size_t>(ferret::positive(argv[++i]));
    else if (argument == "--threads")
      settings.afterThreads = argv[++i];
    else
      positional.push_back(argument);
  }
  if (positional.size() < 2 || positional.size() > 3) {
    std::fprintf(stderr, "usage: %s CORPUS BEFORE-SERVER [AFTER-SERVER] [--rounds N] [--queries N] [--threads N]\n",
                 argv[0]);
    return 2;
  }
  settings.corpus = positional[0];
  settings.before = positional[1];
  if (positional.size() == 3)
    settings.after = positional[2];
  return ferret::run(settings);
}
