#pragma once
// ferret-server for the benchmarks: started once per program on an ephemeral
// port of 127.0.0.1 with
//   big          one text document of kDocumentSize bytes ("A very long book")
//   db0..db99    kSourceCount databases of the same 20 short notes
// and stopped (SIGTERM) when the program ends; the session set up to talk
// to it; the search of every small database that two programs measure; and
// the main function of a program that compares its runs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <poll.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "base/error_box.h"
#include "base/settings.h"
#include "session/search_operation.h"
#include "session/session.h"
#include "session/session_connection.h"
#include "tests/support/temp_directory.h"
#include "transport/transport_capacity.h"

extern char** environ;

namespace ferret {

inline constexpr std::int32_t kDocumentSize = 5'000'000;
inline constexpr int kSourceCount = 100;

inline std::string bookText() {
  static const char* const kWords[] = {"river", "stone", "harbour", "lantern", "meadow", "orchard", "tide"};
  std::string text = "A very long book\n";
  text.reserve(kDocumentSize);
  for (unsigned i = 0; text.size() < kDocumentSize - 100; ++i)
    text += std::string(kWords[i * 5 % 7]) + (i % 11 == 10 ? "\n" : " ");
  text.resize(kDocumentSize - 1, 'x');
  return text + "\n";
}

/// ferret-server with the benchmark's databases, running until the end.
class BenchServer {
 public:
  BenchServer() {
    std::filesystem::create_directories(directory_ / "big");
    std::filesystem::create_directories(directory_ / "small");
    testing::writeFile((directory_ / "big" / "book.txt").string(), bookText());
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i);
      testing::writeFile((directory_ / "small" / ("note" + n + ".txt")).string(),
                         "Note " + n + " on river stones\nthe river carries stones to the harbour " + n + "\n");
    }
    start();
  }
  // The server stops before its directory goes.
  ~BenchServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& port() const { return port_; }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  void start() {
    std::vector<std::string> arguments = {FERRET_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--database",
                                          "big=" + (directory_ / "big").string(), "--index-dir",
                                          (directory_ / "index").string()};
    for (int i = 0; i < kSourceCount; ++i)
      arguments.insert(arguments.end(), {"--database", "db" + std::to_string(i) + "=" + (directory_ / "small").string()});
    std::vector<char*> argv;
    for (std::string& a : arguments)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // The server logs a line per request: to a file, so that it never waits on a reader.
    const std::string log = (directory_ / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    const std::string line = firstLineOf(log);
    port_ = line.substr(line.rfind(':') + 1);
  }

  // Waits (at most a minute: loading takes a moment) for the first line of the file.
  std::string firstLineOf(const std::string& path) {
    for (int i = 0; i < 6000 && pid_ > 0; ++i) {
      std::ifstream in(path);
      std::string line;
      if (std::getline(in, line) && !in.eof())
        return line;
      ::poll(nullptr, 0, 10);
    }
    return {};
  }

  testing::TempDirectory temp_;
  std::filesystem::path directory_{temp_.path()};
  pid_t pid_ = -1;
  std::string port_;
};

inline BenchServer& server() {
  static BenchServer instance;
  return instance;
}

/// Messages the session showed; a benchmark program fails when there were any.
inline int& errorCount() {
  static int count = 0;
  return count;
}

/// The benchmark's session (with its buffers), an error handler that counts,
/// and a spool file in the server's directory.
inline Session& prepareSession() {
  static Session session;
  if (!session.hasBuffers()) {
    session.allocateBuffers();
    setErrorBoxHandler([](const char* text) {
      std::fprintf(stderr, "session: %s\n", text);
      ++errorCount();
    });
  }
  std::snprintf(spoolPath, kPathSettingCapacity, "%s/wais.$$$", server().directory().c_str());
  return session;
}

/// Each iteration searches db0..db99 for words through the session alone
/// (openConnection, searchSource for at most maxDocs, releaseSearchResult);
/// counts the sources and the documents returned per iteration.
inline void searchEverySource(benchmark::State& state, const char* words, std::int32_t maxDocs) {
  Session& session = prepareSession();
  session.setQueryText(words);
  std::int64_t documents = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSourceCount; ++i) {
      session.setSessionTarget("127.0.0.1", server().port().c_str(), ("db" + std::to_string(i)).c_str());
      SearchResponse* response =
          openConnection(session) == 0 ? searchSource(session, maxDocs, 0, nullptr) : nullptr;
      if (response == nullptr) {
        state.SkipWithError("a search failed");
        return;
      }
      documents += response->numberOfRecordsReturned;
      releaseSearchResult(response);
    }
  }
  state.counters["sources"] = kSourceCount;
  state.counters["documents"] = benchmark::Counter(static_cast<double>(documents), benchmark::Counter::kAvgIterations);
}

/// Runs the registered benchmarks with reporter; fails (1) on a bad argument
/// or when the session showed any message.
inline int runSessionBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  closeConnection(prepareSession());
  return errorCount() == 0 ? 0 : 1;
}

}  // namespace ferret
