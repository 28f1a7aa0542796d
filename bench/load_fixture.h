#pragma once
// What the benchmarks that load a ferret-server binary share:
//   questionsFrom      one- to three-word questions taken from a corpus's own text
//   initializeMessage,
//   searchMessage      framed requests, built with the protocol's encoders
//   LoadClient         a blocking client connection on 127.0.0.1 that sends a
//                      message and reads its whole response
//   ServerProcess      a server binary on an ephemeral port, its log in a file,
//                      stopped with SIGTERM at the end
// Any ferret-server binary will do, also one built from an earlier revision:
// only the command-line options every revision has are used.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/initialize_units.h"
#include "protocol/search_units.h"
#include "words/word_tokenizer.h"
#include "transport/transport_capacity.h"
#include "transport/transport_header.h"

extern char** environ;

namespace ferret {

using LoadClock = std::chrono::steady_clock;
using MessageBytes = std::vector<std::uint8_t>;

inline double secondsSince(LoadClock::time_point start) {
  return std::chrono::duration<double>(LoadClock::now() - start).count();
}

/// Up to count questions of one to three words of five to twelve letters, from files spread over the corpus
/// (sorted by path, so the same corpus gives the same questions).
inline std::vector<std::string> questionsFrom(const std::filesystem::path& corpus, std::size_t count) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> questions;
  const std::size_t step = std::max<std::size_t>(1, files.size() / std::max<std::size_t>(1, count));
  for (std::size_t i = 0; questions.size() < count && i < files.size(); i += step) {
    std::ifstream in(files[i], std::ios::binary);
    std::string text(8192, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::string> words;
    for (const std::string& word : splitWords(text))
      if (word.size() >= 5 && word.size() <= 12 &&
          std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c) != 0; }))
        words.push_back(word);
    if (words.empty())
      continue;
    const std::size_t length = 1 + questions.size() % 3;
    std::string question;
    for (std::size_t w = 0; w < length; ++w)
      question += (w > 0 ? " " : "") + words[(w * 7 + questions.size()) % words.size()];
    questions.push_back(question);
  }
  return questions;
}

/// body behind a client's transport header.
inline MessageBytes framedMessage(const std::uint8_t* body, std::size_t size) {
  MessageBytes message(kTransportHeaderSize + size);
  writeTransportHeader(reinterpret_cast<char*>(message.data()), static_cast<long>(size), kClientMessageType,
                       kClientServerName, kClientCompression, kClientEncoding, kClientHeaderVersion);
  std::copy(body, body + size, message.begin() + kTransportHeaderSize);
  return message;
}

inline MessageBytes initializeMessage() {
  const OptionFlags options{1, 0, 0, 0, 0};
  InitializeRequest* request =
      buildInitializeRequest(options, 30000, 30000, "Ferret bench", "FRT", "Ferret", "1", nullptr, nullptr);
  MessageBytes body(kRequestBodyCapacity);
  SpaceLeft space = kRequestBodyCapacity;
  const std::uint8_t* end = encodeInitializeRequest(request, body.data(), space);
  releaseInitializeRequest(request);
  return framedMessage(body.data(), end == nullptr ? 0 : static_cast<std::size_t>(end - body.data()));
}

/// A search of one database for words, asking for at most 40 documents.
inline MessageBytes searchMessage(const std::string& words, const char* database) {
  SearchInfo* info = buildSearchInfo(duplicateString(words.c_str()), nullptr, 1, nullptr, nullptr, 40);
  const char* names[] = {database, nullptr};
  SearchRequest* request = buildSearchRequest(30, 5000, 30, 1, "", names, "3", nullptr, nullptr, info);
  MessageBytes body(kRequestBodyCapacity);
  SpaceLeft space = kRequestBodyCapacity;
  const std::uint8_t* end = encodeSearchRequest(request, body.data(), space);
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  return framedMessage(body.data(), end == nullptr ? 0 : static_cast<std::size_t>(end - body.data()));
}

/// A blocking client connection to 127.0.0.1; a response that takes over 30 s counts as a failure.
class LoadClient {
 public:
  explicit LoadClient(std::uint16_t port) {
    descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = descriptor_ >= 0 && ::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int one = 1;
    ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const timeval limit{30, 0};
    ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~LoadClient() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  LoadClient(const LoadClient&) = delete;
  LoadClient& operator=(const LoadClient&) = delete;

  /// Sends message and reads the whole response (its body into body); false on any failure, and from then on.
  bool exchange(const MessageBytes& message, std::vector<std::uint8_t>& body) {
    if (!ok_ ||
        ::send(descriptor_, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
      return ok_ = false;
    char header[kTransportHeaderSize];
    if (!readExactly(header, sizeof header))
      return ok_ = false;
    const long length = readTransportHeader(header);
    if (length < 0 || static_cast<std::size_t>(length) > kResponseBodyCapacity)
      return ok_ = false;
    body.resize(static_cast<std::size_t>(length));
    return ok_ = readExactly(reinterpret_cast<char*>(body.data()), body.size());
  }
  bool exchange(const MessageBytes& message) { return exchange(message, body_); }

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
  std::vector<std::uint8_t> body_;
};

/// A server binary listening on an ephemeral port of 127.0.0.1 without idle timeout; stopped with SIGTERM at the end.
class ServerProcess {
 public:
  ServerProcess(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& log) {
    arguments.insert(arguments.begin(), {program, "--listen", "127.0.0.1:0", "--idle-timeout", "0"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The log is a file, so that the server never waits on a reader.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const LoadClock::time_point start = LoadClock::now();
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Ready once the first line ("listening on HOST:PORT") is complete, or never when the server ends first.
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
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// 0 when the server did not come up.
  std::uint16_t port() const { return port_; }
  double readySeconds() const { return readySeconds_; }
  /// The peak resident set so far (VmHWM), in KiB; -1 when unknown.
  long peakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0)
        return std::atol(line.c_str() + 6);
    return -1;
  }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  double readySeconds_ = -1;
};

}  // namespace ferret
