/*
 * Runs the answering threads and passes jobs and batches between them and the submitting thread.
 * submit hands a job to an idle thread's slot or queues it; work then loops over nextJob, answers,
 * and puts the batch into finished_ for takeFinished. The eventfd is written after the batch is
 * stored, so a reader that wakes finds it. mutex_ guards the queues, the slots' jobs, the lane
 * counts and stopping_.
 */
#include "server/net/worker_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <utility>

namespace ferret {

WorkerPool::WorkerPool(std::size_t threads, const RequestAnswerFactory& factory, FaultBudget& budget,
                       std::size_t outputBound, std::size_t laneShare)
    : budget_(budget),
      outputBound_(outputBound),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      laneShare_(laneShare) {
  const std::size_t count = std::max<std::size_t>(threads, 1);
  for (std::size_t i = 0; i < count; ++i)
    slots_.push_back(std::make_unique<Slot>());
  std::latch ready(static_cast<std::ptrdiff_t>(count));
  // The threads hold references to factory and ready, both of which live only as long as this
  // constructor, so it must not return before the latch opens.
  for (const auto& owned : slots_)
    threads_.emplace_back([this, &factory, &ready, &slot = *owned] { work(slot, factory(), ready); });
  ready.wait();  // every answer function made: the pool answers from now on
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const auto& slot : slots_)
    slot->wake.notify_one();
  // Joined before the sockets and the eventfd are closed, because a thread still finishing a job
  // writes to wake_.
  for (std::thread& thread : threads_)
    thread.join();
  for (const AnswerJob& job : jobs_)
    if (job.socket >= 0)
      ::close(job.socket);
  for (const auto& slot : slots_)
    if (slot->job && slot->job->socket >= 0)
      ::close(slot->job->socket);
  if (wake_ >= 0)
    ::close(wake_);
}

bool WorkerPool::mayStart(const AnswerJob& job) const {
  if (laneShare_ == 0)
    return true;
  const auto busy = busyLanes_.find(job.lane);
  return busy == busyLanes_.end() || busy->second < laneShare_;
}

void WorkerPool::submit(AnswerJob job) {
  Slot* chosen = nullptr;
  {
    const std::lock_guard lock(mutex_);
    // A job held back by its lane wakes nobody. It needs no wake-up, since the thread that frees
    // the lane scans jobs_ itself in its next nextJob.
    if (idle_.empty() || !mayStart(job)) {
      jobs_.push_back(std::move(job));
      return;
    }
    chosen = idle_.back();
    idle_.pop_back();
    ++busyLanes_[job.lane];
    chosen->job = std::move(job);
  }
  chosen->wake.notify_one();
}

std::vector<AnswerBatch> WorkerPool::takeFinished() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t ignored = ::read(wake_, &count, sizeof count);
  const std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

std::optional<AnswerJob> WorkerPool::nextJob(Slot& slot) {
  std::unique_lock lock(mutex_);
  if (!stopping_) {
    // Takes the oldest job whose lane has room, not simply the first: with a share of 2 and two
    // threads busy in lane A, a queued A is passed over for a later B.
    const auto next = std::find_if(jobs_.begin(), jobs_.end(), [this](const AnswerJob& job) { return mayStart(job); });
    if (next != jobs_.end()) {
      AnswerJob job = std::move(*next);
      jobs_.erase(next);
      ++busyLanes_[job.lane];
      return job;
    }
  }
  // Done under the same lock as the scan, so no job can be queued unseen between finding nothing
  // and becoming idle.
  idle_.push_back(&slot);
  slot.wake.wait(lock, [&] { return stopping_ || slot.job.has_value(); });
  if (stopping_)
    return std::nullopt;  // the destructor closes what slot holds
  return std::exchange(slot.job, std::nullopt);
}

// Each worker owns its answerer (with a searcher of its own), so it takes it by value.
void WorkerPool::work(Slot& slot, RequestAnswer answer, std::latch& ready) {  // NOLINT(performance-unnecessary-value-param)
  ready.count_down();
  while (std::optional<AnswerJob> job = nextJob(slot)) {
    const int socket = std::exchange(job->socket, -1);
    // Copied because the job is moved away before its lane is given back.
    const std::string lane = job->lane;
    AnswerBatch batch = answerRequests(std::move(*job), answer, budget_, outputBound_);
    if (socket >= 0) {
      writeAhead(batch, socket);
      ::close(socket);
    }
    {
      const std::lock_guard lock(mutex_);
      finished_.push_back(std::move(batch));
      if (const auto busy = busyLanes_.find(lane); busy != busyLanes_.end() && --busy->second == 0)
        busyLanes_.erase(busy);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_, &one, sizeof one);
  }
}

}  // namespace ferret
