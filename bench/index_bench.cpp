// ferret-server's index on a large corpus, the server before (BEFORE: any
// earlier ferret-server binary) beside the one built here, in one run:
//   ready      seconds from starting the server to its "listening on" line:
//              a first build, a restart with nothing changed, and a restart
//              after kTouchedFiles files changed (their modification times
//              move; they are put back at the end); the earlier server
//              indexes at every start, so it has one figure
//   memory     the server's peak resident set (VmHWM) once it listens
//   latency    median and p99 of 200 searches, one after another on one
//              connection (the same questions for both servers)
//   qps        searches per second with 1 client and with 16 clients, each
//              client on its own connection running the 200 questions
// The questions are one to three words taken from the corpus itself.
//
//   ferret_index_bench CORPUS BEFORE [AFTER]
// CORPUS comes from scripts/make_bench_corpus.sh; AFTER defaults to the
// ferret-server of this build. The new server's index is built in a fresh
// temporary directory.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/load_fixture.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;
using Bytes = MessageBytes;
using Client = LoadClient;
using Clock = LoadClock;

constexpr std::size_t kQuestions = 200;
constexpr int kManyClients = 16;
constexpr std::size_t kTouchedFiles = 10;
constexpr const char* kDatabase = "corpus";

/// A running server and its peak memory once it listens.
class Server : public ServerProcess {
 public:
  Server(const std::string& program, std::vector<std::string> arguments, const fs::path& log)
      : ServerProcess(program, std::move(arguments), log), peakKilobytes_(ServerProcess::peakKilobytes()) {}
  long peakKilobytes() const { return peakKilobytes_; }

 private:
  long peakKilobytes_;
};

struct Figures {
  double firstReady = -1, restartReady = -1, touchedReady = -1;
  long peakKilobytes = -1, restartPeakKilobytes = -1;
  double medianMs = -1, p99Ms = -1, qpsOne = -1, qpsMany = -1;
  std::size_t failures = 0;
};

/// Latency and throughput against a running server.
void measureQueries(std::uint16_t port, const std::vector<Bytes>& searches, Figures& figures) {
  const Bytes init = initializeMessage();
  {
    Client client(port);
    client.exchange(init);
    std::vector<double> times;
    const Clock::time_point all = Clock::now();
    for (const Bytes& search : searches) {
      const Clock::time_point start = Clock::now();
      if (!client.exchange(search))
        ++figures.failures;
      times.push_back(secondsSince(start) * 1000);
    }
    figures.qpsOne = static_cast<double>(searches.size()) / secondsSince(all);
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  }
  std::vector<std::thread> threads;
  std::vector<std::size_t> failed(kManyClients, 0);
  const Clock::time_point all = Clock::now();
  for (int c = 0; c < kManyClients; ++c)
    threads.emplace_back([&, c] {
      Client client(port);
      client.exchange(init);
      for (std::size_t i = 0; i < searches.size(); ++i)
        if (!client.exchange(searches[(i + static_cast<std::size_t>(c) * 13) % searches.size()]))
          ++failed[static_cast<std::size_t>(c)];
    });
  for (std::thread& thread : threads)
    thread.join();
  figures.qpsMany = static_cast<double>(searches.size() * kManyClients) / secondsSince(all);
  for (std::size_t f : failed)
    figures.failures += f;
}

void print(const char* name, const Figures& f) {
  std::printf("%-7s first ready %7.2f s  restart ready %7.3f s  after %zu changed %7.3f s  peak RSS %6ld MB "
              "(restart %6ld MB)\n",
              name, f.firstReady, f.restartReady, kTouchedFiles, f.touchedReady, f.peakKilobytes / 1024,
              f.restartPeakKilobytes / 1024);
  std::printf("%-7s latency median %7.3f ms  p99 %7.3f ms  qps 1 client %8.1f  16 clients %8.1f  failures %zu\n",
              name, f.medianMs, f.p99Ms, f.qpsOne, f.qpsMany, f.failures);
}

/// kTouchedFiles files of the corpus with their modification time moved on,
/// for as long as the object lives.
class Touched {
 public:
  explicit Touched(const fs::path& corpus) {
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
      if (!entry.is_regular_file())
        continue;
      const fs::file_time_type time = fs::last_write_time(entry.path());
      files_.emplace_back(entry.path(), time);
      fs::last_write_time(entry.path(), time + std::chrono::seconds(1));
      if (files_.size() == kTouchedFiles)
        break;
    }
  }
  ~Touched() {
    for (const auto& [path, time] : files_)
      fs::last_write_time(path, time);
  }

 private:
  std::vector<std::pair<fs::path, fs::file_time_type>> files_;
};

int run(const fs::path& corpus, const std::string& before, const std::string& after) {
  const std::vector<std::string> questions = questionsFrom(corpus, kQuestions);
  std::vector<Bytes> searches;
  for (const std::string& question : questions)
    searches.push_back(searchMessage(question, kDatabase));
  std::printf("corpus %s, %zu questions, e.g. \"%s\", \"%s\"\n", corpus.c_str(), questions.size(),
              questions.empty() ? "" : questions[0].c_str(), questions.size() < 2 ? "" : questions[1].c_str());
  std::fflush(stdout);
  const testing::TempDirectory work;
  const std::string database = std::string(kDatabase) + "=" + corpus.string();
  const fs::path log = fs::path(work.path()) / "server.log";

  Figures old;
  {
    const Server server(before, {"--database", database}, log);
    old.firstReady = old.restartReady = old.touchedReady = server.readySeconds();  // it indexes at every start
    old.peakKilobytes = old.restartPeakKilobytes = server.peakKilobytes();
    if (server.port() == 0)
      return 1;
    measureQueries(server.port(), searches, old);
  }
  print("before", old);
  std::fflush(stdout);

  Figures now;
  const std::vector<std::string> arguments{"--database", database, "--index-dir", work.file("index")};
  {
    const Server server(after, arguments, log);
    now.firstReady = server.readySeconds();
    now.peakKilobytes = server.peakKilobytes();
    if (server.port() == 0)
      return 1;
  }
  {
    const Server server(after, arguments, log);
    now.restartReady = server.readySeconds();
    now.restartPeakKilobytes = server.peakKilobytes();
    if (server.port() == 0)
      return 1;
    measureQueries(server.port(), searches, now);
  }
  {
    const Touched touched(corpus);
    const Server server(after, arguments, log);
    now.touchedReady = server.readySeconds();
    if (server.port() == 0)
      return 1;
  }
  print("after", now);
  std::printf("after/before: restart ready %.4f, after changes %.4f, median latency %.2f, p99 %.2f, qps 1 client %.2f, 16 clients %.2f\n",
              now.restartReady / old.restartReady, now.touchedReady / old.touchedReady, now.medianMs / old.medianMs, now.p99Ms / old.p99Ms,
              now.qpsOne / old.qpsOne, now.qpsMany / old.qpsMany);
  return old.failures + now.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CORPUS BEFORE-SERVER [AFTER-SERVER]\n", argv[0]);
    return 2;
  }
  return ferret::run(argv[1], argv[2], argc > 3 ? argv[3] : FERRET_SERVER_PROGRAM);
}
