/*
 * Lets one holder at a time update an index, by an flock on a file beside it. The constructor
 * waits for the lock until it gets it, fails or is told to stop; tryTake makes a single attempt.
 * Either way descriptor_ is set only once the lock is held, and otherwise why_ holds the reason.
 * Destroying the object closes the descriptor, which releases the lock; the lock file itself
 * stays.
 */
#include "server/index/index_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <utility>

namespace ferret {
namespace {

int openLockFile(const std::filesystem::path& indexPath, std::string& why) {
  const std::filesystem::path path = lockPathFor(indexPath);
  // O_CLOEXEC matters for the lock too: a program started meanwhile would otherwise inherit the
  // descriptor and keep the lock held after this object is gone.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (descriptor < 0)
    why = "cannot make the lock file " + path.string() + ": " + std::strerror(errno);
  return descriptor;
}

}  // namespace

std::filesystem::path lockPathFor(const std::filesystem::path& indexPath) {
  std::filesystem::path path = indexPath;
  // Appends to the last part of the path, so the lock file lies next to the index and not in it.
  path += ".lock";
  return path;
}

IndexLock::IndexLock(const std::filesystem::path& indexPath, const std::function<void(const std::string&)>& report,
                     const std::function<bool()>& stop) {
  const int descriptor = openLockFile(indexPath, why_);
  if (descriptor < 0)
    return;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (report)
      report("index " + indexPath.string() + " is being updated by another process; waiting for it");
    // Tried again every tenth of a second, so that a stop (asked on any
    // thread) ends the wait.
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      // Saved before stop() and close() can change errno.
      const int failure = errno;
      // A lock held elsewhere or an interrupted call is tried again; any other error ends the
      // wait. stop is asked after each failed try, so it takes effect after about 100 milliseconds
      // at most, plus its own time.
      if ((failure != EWOULDBLOCK && failure != EINTR) || (stop && stop())) {
        why_ = failure == EWOULDBLOCK || failure == EINTR
                   ? "stopped while waiting for the lock of " + indexPath.string()
                   : "cannot lock " + indexPath.string() + ": " + std::strerror(failure);
        ::close(descriptor);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  descriptor_ = descriptor;
}

IndexLock IndexLock::tryTake(const std::filesystem::path& indexPath) {
  IndexLock lock;
  const int descriptor = openLockFile(indexPath, lock.why_);
  if (descriptor < 0)
    return lock;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    lock.why_ = "in use by another process";
    ::close(descriptor);
    return lock;
  }
  lock.descriptor_ = descriptor;
  return lock;
}

IndexLock::~IndexLock() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

IndexLock::IndexLock(IndexLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), why_(std::move(other.why_)) {}

}  // namespace ferret
