#pragma once
// Running the project's programs from the tests: a finished run with its
// output, or a server left running until the test ends.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferret::testing {

/// Path of a program built in this build tree (relative to its root).
std::string builtProgram(const std::string& relativePath);

/// What a finished program left.
struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit normally (or was stopped at the limit)
  std::string out;
  std::string err;
};

/// Runs program with arguments in directory and waits at most limit for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, std::chrono::milliseconds limit = std::chrono::seconds(60));

/// A program that runs in the background until this object ends it (SIGTERM
/// to its own process id, then SIGKILL when it does not stop). Its standard
/// output is read all along, so a program that logs never blocks on it.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  /// The first line the program writes to standard output (without its line
  /// feed); empty when none came within limit.
  std::string firstLine(std::chrono::milliseconds limit = std::chrono::seconds(30));
  bool running() const { return pid_ > 0; }

 private:
  void readOutput();

  pid_t pid_ = -1;
  int out_ = -1;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  bool ended_ = false;
  std::thread reader_;
};

}  // namespace ferret::testing
