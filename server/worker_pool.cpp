/*
 * Worker threads take jobs in order of submission, answer them outside the lock and leave the
 * batches for takeFinished. mutex_ guards jobs_, finished_ and stopping_, while wake_ turns
 * readable to announce a batch. With several threads, batches can finish in another order than
 * their jobs came.
 */
#include "server/worker_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <utility>

namespace ferret {

WorkerPool::WorkerPool(std::size_t threads, const RequestAnswerFactory& factory, FaultBudget& budget,
                       std::size_t outputBound)
    : budget_(budget), outputBound_(outputBound), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  const std::size_t count = std::max<std::size_t>(threads, 1);
  std::latch ready(static_cast<std::ptrdiff_t>(count));
  // The factory runs in the new thread before the count-down, so the wait below keeps its
  // reference valid; it must bear concurrent calls.
  for (std::size_t i = 0; i < count; ++i)
    threads_.emplace_back([this, &factory, &ready] { work(factory(), ready); });
  ready.wait();  // every answer function made: the pool answers from now on
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  jobWaiting_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
  if (wake_ >= 0)
    ::close(wake_);
}

void WorkerPool::submit(AnswerJob job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  jobWaiting_.notify_one();
}

std::vector<AnswerBatch> WorkerPool::takeFinished() {
  std::uint64_t count = 0;
  // Resets the counter before the batches are taken: a batch added in between leaves wake_
  // readable again, whereas the reverse order could strand it.
  [[maybe_unused]] const ssize_t ignored = ::read(wake_, &count, sizeof count);
  const std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void WorkerPool::work(RequestAnswer answer, std::latch& ready) {
  ready.count_down();
  for (;;) {
    AnswerJob job;
    {
      std::unique_lock lock(mutex_);
      jobWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping wins over waiting jobs: those still queued are dropped, while a job being
      // answered is finished first.
      if (stopping_)
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    AnswerBatch batch = answerRequests(std::move(job), answer, budget_, outputBound_);
    {
      const std::lock_guard lock(mutex_);
      finished_.push_back(std::move(batch));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_, &one, sizeof one);
  }
}

}  // namespace ferret
