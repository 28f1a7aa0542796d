#pragma once
// The request log, written from a thread of its own. The loop hands each
// line over and goes on at once: a log that is read slowly or not at all (a
// stalled journal, a pipe nobody reads) never stops the serving. At most
// capacity lines wait; a line that finds the queue full is dropped and
// counted, and once the output moves again a line says how many were lost:
//
//   log: 123 lines dropped (the log output was not taken fast enough)
//
// Lines are written in order, each with its line end, in one write() per
// batch of waiting lines.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace ferret {

/// Writes lines to a descriptor in the background.
class LogWriter {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  /// Writes to descriptor (not closed here).
  explicit LogWriter(int descriptor, std::size_t capacity = kDefaultCapacity);
  /// Writes what waits when the output takes it within a second; a thread
  /// stuck on a blocked output is left behind (the process is ending).
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  /// Queues line (without its line end); never waits for the output.
  void write(std::string line);

  /// Lines dropped so far.
  std::uint64_t dropped() const;

 private:
  struct Shared {
    int descriptor;
    std::size_t capacity;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> lines;  // guarded by mutex
    std::uint64_t dropped = 0;      // guarded by mutex
    std::uint64_t reported = 0;     // guarded by mutex
    bool writing = false;           // guarded by mutex: a batch is being written
    bool ending = false;            // guarded by mutex
    bool failed = false;            // guarded by mutex: the output failed
  };
  static void run(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_;
};

}  // namespace ferret
