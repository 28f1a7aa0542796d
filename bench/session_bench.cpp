// The search session over 127.0.0.1 against ferret-server, in one run:
//   Retrieval/5MB        openConnection and retrieveDocument of a 5,000,000-byte
//                        text document (186 chunks) into a spool file
//   PlainExchange/5MB    a plain lock-step TCP exchange on a fresh connection:
//                        186 requests of 64 bytes, each answered by 27,000 bytes
//                        read in reads of 512 bytes
//   PlainCopy/5MB        the same exchange, each answer written to a file in one
//                        write, the file written over and cut to length as the
//                        spool file is
//   Search/100Sources    openConnection and searchSource for each of 100
//                        sources (databases) of one server
// After the runs the program prints the retrieval's time as a multiple of the
// plain exchange's and of the plain copy's. On a busy machine run it with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true: the
// medians are compared then, of runs taken in turns.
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

#include "base/checked_memory.h"
#include "base/error_box.h"
#include "base/settings.h"
#include "bench/bench_server.h"
#include "bench/run_times_reporter.h"
#include "session/document_chunks.h"
#include "session/retrieval_operation.h"
#include "session/search_operation.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/temp_directory.h"
#include "transport/transport_capacity.h"

namespace ferret {
namespace {

constexpr std::size_t kPlainRequestSize = 64;
constexpr std::size_t kPlainReplySize = 27000;
constexpr std::size_t kPlainReadSize = 512;

// The id of the big document, found by a search.
AnyBuffer* findBook(Session& session) {
  session.setSessionTarget("127.0.0.1", server().port().c_str(), "big");
  session.setQueryText("river harbour");
  if (openConnection(session) != 0)
    return nullptr;
  SearchResponse* response = searchSource(session, 10, 0, nullptr);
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
  Session& session = prepareSession();
  AnyBuffer* id = findBook(session);
  if (id == nullptr) {
    state.SkipWithError("the server did not list the document");
    return;
  }
  for (auto _ : state) {
    if (openConnection(session) != 0 ||
        retrieveDocument(session, "TEXT", id, kDocumentSize, "A very long book", 1) != 0) {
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

// Each iteration asks for the replies lock-step on a fresh connection; with a
// file, each reply goes to it in one write.
void plainExchange(benchmark::State& state, const char* path) {
  PlainServer plain;
  const char request[kPlainRequestSize] = {};
  std::vector<char> reply(kPlainReplySize);
  const int replies = chunkCount(kDocumentSize);
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&plain.address()), sizeof(sockaddr_in)) != 0) {
      state.SkipWithError("cannot connect");
      break;
    }
    const int file = path != nullptr ? ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    off_t written = 0;
    for (int i = 0; i < replies; ++i) {
      ::send(fd, request, sizeof request, MSG_NOSIGNAL);
      std::size_t got = 0;
      while (got < kPlainReplySize) {
        const ssize_t n = ::recv(fd, reply.data() + got, std::min(kPlainReadSize, kPlainReplySize - got), 0);
        if (n <= 0)
          break;
        got += static_cast<std::size_t>(n);
      }
      if (file >= 0 && ::write(file, reply.data(), got) == static_cast<ssize_t>(got))
        written += static_cast<off_t>(got);
    }
    if (file >= 0) {
      if (::ftruncate(file, written) != 0)
        state.SkipWithError("cannot cut the copy");
      ::close(file);
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * replies * static_cast<std::int64_t>(kPlainReplySize));
  state.counters["replies"] = replies;
}

void PlainExchange(benchmark::State& state) {
  plainExchange(state, nullptr);
}

void PlainCopy(benchmark::State& state) {
  const std::string path = (server().directory() / "plain.copy").string();
  plainExchange(state, path.c_str());
}

void Search(benchmark::State& state) {
  searchEverySource(state, "river stones", 40);
}

BENCHMARK(Retrieval)->Name("Retrieval/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainExchange)->Name("PlainExchange/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCopy)->Name("PlainCopy/5MB")->Unit(benchmark::kMillisecond)->UseRealTime();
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
    if (const auto copy = timeOf("PlainCopy/5MB"); retrieval && copy)
      GetOutputStream() << "Retrieval/5MB: " << *retrieval / *copy << " times the plain lock-step copy into a file ("
                        << *copy << " ms)\n";
    if (const auto search = timeOf("Search/100Sources"))
      GetOutputStream() << "Search/100Sources: " << *search / kSourceCount << " ms per source\n";
  }
};

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  ferret::RatioReporter reporter;
  return ferret::runSessionBenchmarks(argc, argv, reporter);
}
