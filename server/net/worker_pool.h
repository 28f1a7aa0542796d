#pragma once
// The threads that answer requests beside the server loop, so that the loop
// keeps accepting, reading and writing while a long search runs. Each thread
// makes its own answer function when it starts (for example one with its
// own database handle). A job goes straight to the thread that became idle
// last (its caches are the warmest, and one client keeps being answered by
// one thread), or waits in a queue while every thread is busy. A job that
// brings its own socket (AnswerJob::socket) has its answers written there
// by the thread, as far as the socket takes them at once, so the client
// need not wait for the loop to wake first. Finished batches wait in a
// second queue, and an event descriptor becomes readable whenever one is
// there, for the loop to poll.
//
// Jobs of one lane (one database) take at most laneShare threads at once;
// the others wait in the queue while threads take the jobs of other lanes.
// So a database whose searches hang (a shard's server stopped) holds part
// of the threads, never all, and the other databases go on being answered.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/answer/fault_mode.h"
#include "server/net/request_answering.h"

namespace ferret {

/// A fixed set of answering threads.
class WorkerPool {
 public:
  /// Starts threads threads (at least one) and returns once each has made
  /// its answer function. budget must outlive the pool.
  /// laneShare 0: no limit per lane.
  WorkerPool(std::size_t threads, const RequestAnswerFactory& factory, FaultBudget& budget, std::size_t outputBound,
             std::size_t laneShare = 0);
  /// Lets the threads finish the jobs they hold and joins them; queued jobs are dropped.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// False when the event descriptor could not be made.
  bool valid() const { return wake_ >= 0; }
  void submit(AnswerJob job);
  /// Readable while finished batches wait.
  int wakeDescriptor() const { return wake_; }
  /// The finished batches, oldest first.
  std::vector<AnswerBatch> takeFinished();

 private:
  /// What one thread waits on while it is idle.
  struct Slot {
    std::condition_variable wake;
    std::optional<AnswerJob> job;
  };

  void work(Slot& slot, RequestAnswer answer, std::latch& ready);
  /// True when a thread may take job now; the caller holds mutex_.
  bool mayStart(const AnswerJob& job) const;
  /// The next job for slot, or nullopt once the pool stops.
  std::optional<AnswerJob> nextJob(Slot& slot);

  FaultBudget& budget_;
  std::size_t outputBound_;
  int wake_ = -1;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> idle_;  // the thread idle longest first, the one idle last at the back
  std::deque<AnswerJob> jobs_;  // while no thread is idle, or their lane is at its share
  std::size_t laneShare_;
  std::unordered_map<std::string, std::size_t> busyLanes_;  // threads at work per lane
  std::vector<AnswerBatch> finished_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ferret
