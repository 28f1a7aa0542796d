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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/initialize_units.h"
#include "protocol/search_units.h"
#include "server/word_tokenizer.h"
#include "tests/support/temp_directory.h"
#include "transport/transport_capacity.h"
#include "transport/transport_header.h"

extern char** environ;

namespace ferret {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kQuestions = 200;
constexpr int kManyClients = 16;
constexpr std::size_t kTouchedFiles = 10;
constexpr const char* kDatabase = "corpus";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One to three words of at least five letters from files spread over the corpus.
std::vector<std::string> questionsFrom(const fs::path& corpus) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> questions;
  const std::size_t step = std::max<std::size_t>(1, files.size() / kQuestions);
  for (std::size_t i = 0; questions.size() < kQuestions && i < files.size(); i += step) {
    std::ifstream in(files[i], std::ios::binary);
    std::string text(8192, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::string> words;
    for (const std::string& word : splitWords(text))
      if (word.size() >= 5 && word.size() <= 12 && std::all_of(word.begin(), word.end(), ::isalpha))
        words.push_back(word);
    if (words.empty())
      continue;
    const std::size_t count = 1 + questions.size() % 3;
    std::string question;
    for (std::size_t w = 0; w < count; ++w)
      question += (w > 0 ? " " : "") + words[(w * 7 + questions.size()) % words.size()];
    questions.push_back(question);
  }
  return questions;
}

Bytes framed(const std::uint8_t* body, std::size_t size) {
  Bytes message(kTransportHeaderSize + size);
  writeTransportHeader(reinterpret_cast<char*>(message.data()), static_cast<long>(size), kClientMessageType,
                       kClientServerName, kClientCompression, kClientEncoding, kClientHeaderVersion);
  std::copy(body, body + size, message.begin() + kTransportHeaderSize);
  return message;
}

Bytes initializeMessage() {
  const OptionFlags options{1, 0, 0, 0, 0};
  InitializeRequest* request =
      buildInitializeRequest(options, 30000, 30000, "Ferret bench", "FRT", "Ferret", "1", nullptr, nullptr);
  Bytes body(kRequestBodyCapacity);
  SpaceLeft space = kRequestBodyCapacity;
  const std::uint8_t* end = encodeInitializeRequest(request, body.data(), space);
  releaseInitializeRequest(request);
  return framed(body.data(), end == nullptr ? 0 : static_cast<std::size_t>(end - body.data()));
}

Bytes searchMessage(const std::string& words) {
  SearchInfo* info = buildSearchInfo(duplicateString(words.c_str()), nullptr, 1, nullptr, nullptr, 40);
  const char* names[] = {kDatabase, nullptr};
  SearchRequest* request = buildSearchRequest(30, 5000, 30, 1, "", names, "3", nullptr, nullptr, info);
  Bytes body(kRequestBodyCapacity);
  SpaceLeft space = kRequestBodyCapacity;
  const std::uint8_t* end = encodeSearchRequest(request, body.data(), space);
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  return framed(body.data(), end == nullptr ? 0 : static_cast<std::size_t>(end - body.data()));
}

/// A blocking client connection.
class Client {
 public:
  explicit Client(std::uint16_t port) {
    descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int one = 1;
    ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Client() { ::close(descriptor_); }

  /// Sends message and reads the whole response; false on any failure.
  bool exchange(const Bytes& message) {
    if (!ok_ || ::send(descriptor_, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
      return ok_ = false;
    char header[kTransportHeaderSize];
    if (!readExactly(header, sizeof header))
      return ok_ = false;
    std::vector<char> body(static_cast<std::size_t>(readTransportHeader(header)));
    return ok_ = readExactly(body.data(), body.size());
  }

 private:
  bool readExactly(char* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::recv(descriptor_, into + done, size - done, 0);
      if (n <= 0)
        return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  int descriptor_ = -1;
  bool ok_ = false;
};

/// A running server; stopped with SIGTERM at the end.
class Server {
 public:
  Server(const std::string& program, std::vector<std::string> arguments, const fs::path& log) {
    arguments.insert(arguments.begin(), {program, "--listen", "127.0.0.1:0", "--idle-timeout", "0"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The log is a file (the server must never wait on a reader): watch it for the first line.
    while (pid_ > 0 && port_ == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
      std::ifstream in(log);
      std::string line;
      if (std::getline(in, line) && line.rfind("listening on ", 0) == 0 && in.good()) {
        port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
        readySeconds_ = secondsSince(start);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    peakKilobytes_ = peakMemory();
  }
  ~Server() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::uint16_t port() const { return port_; }
  double readySeconds() const { return readySeconds_; }
  long peakKilobytes() const { return peakKilobytes_; }

 private:
  long peakMemory() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0)
        return std::atol(line.c_str() + 6);
    return -1;
  }

  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  double readySeconds_ = -1;
  long peakKilobytes_ = -1;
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
  const std::vector<std::string> questions = questionsFrom(corpus);
  std::vector<Bytes> searches;
  for (const std::string& question : questions)
    searches.push_back(searchMessage(question));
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
