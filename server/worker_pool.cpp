#include "server/worker_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ferret {

WorkerPool::WorkerPool(std::size_t threads, const RequestAnswerFactory& factory, FaultBudget& budget,
                       std::size_t outputBound)
    : budget_(budget), outputBound_(outputBound), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i)
    threads_.emplace_back([this, factory] { work(factory); });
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
  [[maybe_unused]] const ssize_t ignored = ::read(wake_, &count, sizeof count);
  const std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void WorkerPool::work(const RequestAnswerFactory& factory) {
  const RequestAnswer answer = factory();
  for (;;) {
    AnswerJob job;
    {
      std::unique_lock lock(mutex_);
      jobWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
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
