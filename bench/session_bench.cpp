// The search session over 127.0.0.1 against ferret-server, in one run:
//   Retrieval/5MB        openConnection and retrieveDocument of a 5,000,000-byte
//                        text document (186 chunks) into a spool file
//   PlainExchange/5MB    a plain lock-step TCP exchange on a fresh connection:
//                        186 requests of 64 bytes, each answered by 27,000 bytes
//                        read in reads of 512 bytes
//   Search/100Sources    openConnection and searchSource for each of 100
//                        sources (databases) of one server
// After the runs the program prints the retrieval's time as a multiple of the
// plain exchange's.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/base/checked_memory.h"
#include "app/base/error_box.h"
#include "app/base/settings.h"
#include "bench/run_times_reporter.h"
#include "session/document_chunks.h"
#include "session/retrieval_operation.h"
#include "session/search_operation.h"
#include "session/session_connection.h"
#include "session/session_state.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/temp_directory.h"
#include "transport/transport_capacity.h"

extern char** environ;

namespace ferret {
namespace {

constexpr std::int32_t kDocumentSize = 5'000'000;
constexpr int kSourceCount = 100;
constexpr std::size_t kPlainRequestSize = 64;
constexpr std::size_t kPlainReplySize = 27000;
constexpr std::size_t kPlainReadSize = 512;

std::string bookText() {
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

BenchServer& server() {
  static BenchServer instance;
  return instance;
}

int& errorCount() {
  static int count = 0;
  return count;
}

void prepareSession() {
  if (requestBuffer == nullptr) {
    requestBuffer = static_cast<std::uint8_t*>(checkedAlloc(kRequestBufferSize));
    responseBuffer = static_cast<std::uint8_t*>(checkedAlloc(kResponseBufferSize));
    setErrorBoxHandler([](const char* text) {
      std::fprintf(stderr, "session: %s\n", text);
      ++errorCount();
    });
  }
  std::snprintf(spoolPath, kPathSettingCapacity, "%s/wais.$$$", server().directory().c_str());
}

// The id of the big document, found by a search.
AnyBuffer* findBook() {
  setSessionTarget("127.0.0.1", server().port().c_str(), "big");
  setQueryText("river harbour");
  if (openConnection() != 0)
    return nullptr;
  SearchResponse* response = searchSource(10, 0, nullptr);
  AnyBuffer* id = nullptr;
  if (response != nullptr && response->userInformation != nullptr)
    forEachInList(response->userInformation->headers, [&](const DocumentHeader* h) {
      if (h->documentLength == kDocumentSize)
        id = copyAny(h->documentId);
    });
  releaseSearchResult(response);
  return id;
}

void Retrieval(benchmark::State& state) {
  prepareSession();
  AnyBuffer* id = findBook();
  if (id == nullptr) {
    state.SkipWithError("the server did not list the document");
    return;
  }
  for (auto _ : state) {
    if (openConnection() != 0 || retrieveDocument("TEXT", id, kDocumentSize, "A very long book", 1) != 0) {
      state.SkipWithError("retrieval failed");
      break;
    }
  }
  releaseAny(id);
  if (std::filesystem::file_size(spoolPath) < kDocumentSize)
    state.SkipWithError("the spool file is incomplete");
  state.SetBytesProcessed(state.iterations() * kDocumentSize);
  state.counters["chunks"] = chunkCount(kDocumentSize);
}

/// A server thread that answers every kPlainRequestSize-byte request with
/// kPlainReplySize bytes, one connection at a time.
class PlainServer {
 public:
  PlainServer() {
    listener_ = testing::listenOnLoopback(address_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~PlainServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  const sockaddr_in& address() const { return address_; }

 private:
  void serve() {
    const std::string reply(kPlainReplySize, 'r');
    char request[kPlainRequestSize];
    while (!stopping_) {
      pollfd entry{listener_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0)
        continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      while (::recv(fd, request, sizeof request, MSG_WAITALL) == static_cast<ssize_t>(sizeof request))
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
  }

  int listener_;
  sockaddr_in address_{};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

void PlainExchange(benchmark::State& state) {
  PlainServer plain;
  const char request[kPlainRequestSize] = {};
  char block[kPlainReadSize];
  const int replies = chunkCount(kDocumentSize);
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&plain.address()), sizeof(sockaddr_in)) != 0) {
      state.SkipWithError("cannot connect");
      break;
    }
    for (int i = 0; i < replies; ++i) {
      ::send(fd, request, sizeof request, MSG_NOSIGNAL);
      for (std::size_t got = 0; got < kPlainReplySize;) {
        const ssize_t n = ::recv(fd, block, std::min(kPlainReadSize, kPlainReplySize - got), 0);
        if (n <= 0)
          break;
        got += static_cast<std::size_t>(n);
      }
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * replies * static_cast<std::int64_t>(kPlainReplySize));
  state.counters["replies"] = replies;
}

void Search(benchmark::State& state) {
  prepareSession();
  setQueryText("river stones");
  std::int64_t documents = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSourceCount; ++i) {
      setSessionTarget("127.0.0.1", server().port().c_str(), ("db" + std::to_string(i)).c_str());
      SearchResponse* response = openConnection() == 0 ? searchSource(40, 0, nullptr) : nullptr;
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

BENCHMARK(Retrieval)->Name("Retrieval/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainExchange)->Name("PlainExchange/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Search)->Name("Search/100Sources")->Unit(benchmark::kMillisecond)->UseRealTime();

/// The console report, then the retrieval over the plain exchange.
class RatioReporter : public RunTimesReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto retrieval = timeOf("Retrieval/5MB");
    const auto plain = timeOf("PlainExchange/5MB");
    if (retrieval && plain)
      GetOutputStream() << "Retrieval/5MB: " << *retrieval << " ms, " << *retrieval / *plain
                        << " times the plain lock-step exchange (" << *plain << " ms)\n";
    if (const auto search = timeOf("Search/100Sources"))
      GetOutputStream() << "Search/100Sources: " << *search / kSourceCount << " ms per source\n";
  }
};

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  ferret::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ferret::closeConnection();
  return ferret::errorCount() == 0 ? 0 : 1;
}
