#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ferret::testing {
namespace {

std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for pid until the deadline; its exit status, or -1.
int reap(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::poll(nullptr, 0, 5);
  }
}

// Reads both pipes until both are at their end or the deadline passes.
void collect(int outFd, int errFd, ProgramRun& run, std::chrono::steady_clock::time_point deadline) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0)
      return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0)
        continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

std::string builtProgram(const std::string& relativePath) {
  return std::string(FERRET_BINARY_DIR) + "/" + relativePath;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int outPipe[2], errPipe[2];
  ProgramRun run;
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
    return run;
  std::vector<char*> argv = argumentVector(program, arguments);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    if (::chdir(directory.c_str()) == 0)
      ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (pid > 0) {
    collect(outPipe[0], errPipe[0], run, deadline);
    run.exitStatus = reap(pid, deadline);
  }
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  return run;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments) {
  int outPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0)
    return;
  std::vector<char*> argv = argumentVector(program, arguments);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(outPipe[1], 1);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  out_ = outPipe[0];
  reader_ = std::thread([this] { readOutput(); });
}

BackgroundProgram::~BackgroundProgram() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    reap(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(10));
  }
  if (reader_.joinable())
    reader_.join();  // the pipe ends with the program
  if (out_ >= 0)
    ::close(out_);
}

void BackgroundProgram::readOutput() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    std::lock_guard lock(mutex_);
    if (n <= 0) {
      ended_ = true;
      arrived_.notify_all();
      return;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    arrived_.notify_all();
  }
}

std::string BackgroundProgram::firstLine(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, limit, [this] { return ended_ || output_.find('\n') != std::string::npos; });
  const std::size_t end = output_.find('\n');
  return end == std::string::npos ? std::string() : output_.substr(0, end);
}

}  // namespace ferret::testing
