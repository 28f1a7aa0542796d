/*
 * Runs programs as child processes for tests and gathers their output and exit status.
 * ChildProcess forks, owns the process id and the read ends of the pipes, and in its destructor
 * kills and reaps a child that has not been reaped. runProgram uses it to run a program to its end
 * under one time limit, reading both pipes meanwhile. BackgroundProgram keeps a program running
 * while a thread collects its output, and firstLine waits for that output under the shared mutex.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ferret::testing {
namespace {

// The pointers borrow the characters of program and arguments, so both must outlive the result.
// The exec calls need the null pointer at the end.
std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void closeDescriptor(int& descriptor) {
  if (descriptor >= 0)
    ::close(descriptor);
  // Marks the descriptor as closed, so a second call can't close a number that has since been
  // reused.
  descriptor = -1;
}

// Reads both pipes until both are at their end or the deadline passes.
void collect(int outFd, int errFd, ProgramRun& run, std::chrono::steady_clock::time_point deadline) {
  // Both pipes are watched together: if one were read to its end first, a child that filled the
  // other would block and neither would finish.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left is worked out anew each round, so the limit holds for the whole collection. It
    // must be positive here, since poll takes a negative timeout as no limit.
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
        // poll skips negative descriptors. The pipe itself stays open, as ChildProcess closes it.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

ChildOptions inheritingError() {
  ChildOptions options;
  options.error = ChildError::inherited;
  return options;
}

}  // namespace

std::string builtProgram(const std::string& relativePath) {
  return std::string(FERRET_BINARY_DIR) + "/" + relativePath;
}

// A pipe or fork that fails is not thrown, so callers must ask started() before they rely on the
// child.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options)
    : ownGroup_(options.ownProcessGroup) {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  // The close-on-exec flag isn't passed on by dup2, so the child's standard output and error stay
  // open in the new program while the original pipe ends do not.
  if (::pipe2(out, O_CLOEXEC) != 0)
    return;
  if (options.error == ChildError::ownPipe && ::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a copy of a threaded process.
  std::vector<char*> argv = argumentVector(program, arguments);
  const char* directory = options.directory.empty() ? nullptr : options.directory.c_str();
  int errorTarget = -1;  // inherited
  if (options.error == ChildError::ownPipe)
    errorTarget = err[1];
  else if (options.error == ChildError::withOutput)
    errorTarget = out[1];
  pid_ = ::fork();
  if (pid_ == 0) {
    if (ownGroup_)
      ::setpgid(0, 0);
    ::dup2(out[1], STDOUT_FILENO);
    if (errorTarget >= 0)
      ::dup2(errorTarget, STDERR_FILENO);
    ::close_range(3, ~0U, 0);  // nothing of the test's own
    // The directory changes first, so a relative program path is resolved there. If chdir or exec
    // fails, _exit ends the child with 127 without running exit handlers or flushing stream
    // buffers copied from the test.
    if (directory == nullptr || ::chdir(directory) == 0) {
      if (options.searchPath)
        ::execvp(argv[0], argv.data());
      else
        ::execv(argv[0], argv.data());
    }
    ::_exit(127);
  }
  if (pid_ > 0 && ownGroup_)
    ::setpgid(pid_, pid_);  // also here, so a signal sent at once reaches the group
  ::close(out[1]);
  output_ = out[0];
  // The parent must give up its write ends: while it held one, reading would never reach the end
  // of the pipe.
  if (err[1] >= 0)
    ::close(err[1]);
  // Stays -1 unless the child has an error pipe of its own.
  error_ = err[0];
  if (pid_ < 0) {
    closeDescriptor(output_);
    closeDescriptor(error_);
  }
}

ChildProcess::~ChildProcess() {
  // SIGKILL can't be caught or ignored, so the wait without a limit comes to an end; it also keeps
  // a zombie from remaining.
  if (started() && !exited_) {
    signal(SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  closeDescriptor(output_);
  closeDescriptor(error_);
}

void ChildProcess::signal(int number) const {
  // Once reaped, the process id may belong to another process, hence the check of exited_. A
  // negative id signals the whole group.
  if (started() && !exited_)
    ::kill(ownGroup_ ? -pid_ : pid_, number);
}

// Gives no value if the child never started or still runs at the limit, and -1 if a signal ended
// it. The state is checked before the clock, so a limit of 0 still makes one check; runProgram
// relies on this when its time is used up.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  if (!started())
    return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!exited_) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= deadline)
      return std::nullopt;
    ::poll(nullptr, 0, 5);
  }
  return -1;  // reaped before: its status is gone
}

// Returns the child's own status if it ends within the limit. Otherwise it is killed, and the
// second wait reaps it.
int ChildProcess::stop(int number, std::chrono::milliseconds limit) {
  signal(number);
  if (const std::optional<int> status = waitForExit(limit))
    return *status;
  signal(SIGKILL);
  waitForExit(std::chrono::seconds(10));
  return -1;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, std::chrono::milliseconds limit) {
  // One deadline covers both reading and waiting: if output takes 3 of 5 seconds, 2 remain for the
  // exit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  ProgramRun run;
  ChildOptions options;
  options.directory = directory;
  ChildProcess child(program, arguments, options);
  if (!child.started())
    return run;
  collect(child.output(), child.error(), run, deadline);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  const std::optional<int> status = child.waitForExit(std::max(left, std::chrono::milliseconds(0)));
  run.exitStatus = status.value_or(-1);  // still running at the limit: ended by the child's owner
  return run;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments)
    : child_(program, arguments, inheritingError()) {
  // The thread starts in the body, when every member it uses has been constructed.
  if (child_.started())
    reader_ = std::thread([this] { readOutput(); });
}

BackgroundProgram::~BackgroundProgram() {
  // Must come before the join, because the reader sits in read for as long as the program keeps
  // its pipe open.
  child_.stop(SIGTERM, std::chrono::seconds(10));
  if (reader_.joinable())
    reader_.join();  // the pipe ends with the program
}

void BackgroundProgram::readOutput() {
  char buffer[4096];
  for (;;) {
    // Reads without the mutex, so that firstLine can look at the output while this call blocks.
    const ssize_t n = ::read(child_.output(), buffer, sizeof buffer);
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

// Returns the line without its line feed, or an empty string if the limit passes or the output
// ends before a full line has come; a partial line is not handed out.
std::string BackgroundProgram::firstLine(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so a line that has already arrived is returned at
  // once.
  arrived_.wait_for(lock, limit, [this] { return ended_ || output_.find('\n') != std::string::npos; });
  const std::size_t end = output_.find('\n');
  return end == std::string::npos ? std::string() : output_.substr(0, end);
}

}  // namespace ferret::testing
