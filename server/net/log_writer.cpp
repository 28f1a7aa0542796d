/*
 * Queues log lines under a mutex and writes them from a detached thread. write() adds a line and
 * signals; run() takes all waiting lines as one batch, writes it with the lock released, then
 * signals back to a destructor that may be waiting. Both sides hold the same Shared through a
 * shared_ptr, so the state outlives the LogWriter while the thread still uses it.
 */
#include "server/net/log_writer.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace ferret {
namespace {

/// Writes all of text to descriptor; false when the output has failed.
bool writeAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(descriptor, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    // A write may take only part of the text; the next round goes on behind it.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LogWriter::LogWriter(int descriptor, std::size_t capacity) : shared_(std::make_shared<Shared>()) {
  shared_->descriptor = descriptor;
  shared_->capacity = capacity;
  std::thread([shared = shared_] { run(shared); }).detach();
}

LogWriter::~LogWriter() {
  std::unique_lock lock(shared_->mutex);
  shared_->ending = true;
  shared_->changed.notify_all();
  // run() empties lines before it writes them, so an empty queue alone does not mean the batch is
  // out; writing must be false too.
  shared_->changed.wait_for(lock, std::chrono::seconds(1),
                            [this] { return shared_->failed || (shared_->lines.empty() && !shared_->writing); });
}

void LogWriter::write(std::string line) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->failed || shared_->lines.size() >= shared_->capacity) {
      ++shared_->dropped;
      return;
    }
    shared_->lines.push_back(std::move(line));
  }
  shared_->changed.notify_all();
}

std::uint64_t LogWriter::dropped() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->dropped;
}

void LogWriter::run(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->changed.wait(lock, [&] { return !shared->lines.empty() || shared->ending; });
    if (shared->lines.empty())
      return;  // ending, with everything written
    std::string batch;
    for (std::string& line : shared->lines) {
      batch += line;
      batch += '\n';
    }
    shared->lines.clear();
    // Only losses not yet told are named: with dropped at 10 and reported at 7, the line says 3.
    if (shared->dropped > shared->reported) {
      batch += "log: " + std::to_string(shared->dropped - shared->reported) +
               " lines dropped (the log output was not taken fast enough)\n";
      shared->reported = shared->dropped;
    }
    shared->writing = true;
    lock.unlock();
    const bool written = writeAll(shared->descriptor, batch);
    lock.lock();
    shared->writing = false;
    shared->changed.notify_all();
    if (!written) {
      shared->failed = true;  // the output is gone: what comes is dropped
      return;
    }
  }
}

}  // namespace ferret
