#pragma once
// Running programs from the tests: a child process with its output on pipes,
// a finished run with its output, or a server left running until the test
// ends. Every test that starts a process goes through ChildProcess.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ferret::testing {

/// Path of a program built in this build tree (relative to its root).
std::string builtProgram(const std::string& relativePath);

/// Where a child's standard error goes.
enum class ChildError {
  ownPipe,     // a pipe of its own (ChildProcess::error)
  withOutput,  // the output pipe
  inherited,   // the test's own standard error
};

/// How a child is started.
struct ChildOptions {
  ChildError error = ChildError::ownPipe;
  std::string directory;         // where it runs; empty: the test's directory
  bool searchPath = false;       // the program is looked up in PATH
  bool ownProcessGroup = false;  // signals reach the processes it starts too
};

/// A started program whose standard output (and error, by the options) the
/// test reads from pipes. It inherits no other descriptor of the test. Ended
/// with SIGKILL and reaped when this object goes, unless it has exited.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// False when the pipes or the process could not be made.
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  /// Read ends of its standard output and error (-1 when not a pipe of its own).
  int output() const { return output_; }
  int error() const { return error_; }
  bool exited() const { return exited_; }

  /// Sends signal (to its process group when it has one); nothing once it has exited.
  void signal(int number) const;
  /// Waits at most limit for it to exit: its exit status, -1 when a signal
  /// ended it; nullopt while it still runs (or never started).
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  /// Sends signal, waits at most limit, then ends it with SIGKILL: its exit
  /// status, or -1 when it did not exit normally within limit.
  int stop(int signal, std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  bool ownGroup_ = false;
  bool exited_ = false;
  int output_ = -1;
  int error_ = -1;
};

/// What a finished program left.
struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit normally (or was stopped at the limit)
  std::string out;
  std::string err;
};

/// Runs program with arguments in directory and waits at most limit for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, std::chrono::milliseconds limit = std::chrono::seconds(60));

/// A program that runs in the background until this object ends it (SIGTERM,
/// then SIGKILL when it does not stop). Its standard output is read all
/// along, so a program that logs never blocks on it.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  /// The first line the program writes to standard output (without its line
  /// feed); empty when none came within limit.
  std::string firstLine(std::chrono::milliseconds limit = std::chrono::seconds(30));
  bool running() const { return child_.started() && !child_.exited(); }

 private:
  void readOutput();

  ChildProcess child_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  bool ended_ = false;
  std::thread reader_;
};

}  // namespace ferret::testing
