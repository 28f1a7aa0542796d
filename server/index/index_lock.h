#pragma once
// Only one process at a time updates an index: a server, another server
// started at the same moment on the same index directory, an --index-only
// run from cron. Each holds an exclusive lock (flock) on a file beside the
// index (its path with ".lock" appended) while it updates. A process that
// finds the lock taken says so and waits for it; when it gets the lock the
// index is complete, and its update finds nothing or little to do.
// The lock goes with the process, however it ends.

#include <filesystem>
#include <functional>
#include <string>

namespace ferret {

/// The lock file of the index at indexPath.
std::filesystem::path lockPathFor(const std::filesystem::path& indexPath);

/// An exclusive lock on an index, held while the object lives.
class IndexLock {
 public:
  /// Takes the lock of indexPath, waiting for it (with a line to report)
  /// while another process holds it; stop is asked as it waits.
  IndexLock(const std::filesystem::path& indexPath, const std::function<void(const std::string&)>& report,
            const std::function<bool()>& stop);
  /// Takes the lock only when it is free at once.
  static IndexLock tryTake(const std::filesystem::path& indexPath);
  ~IndexLock();
  IndexLock(IndexLock&& other) noexcept;
  IndexLock& operator=(IndexLock&&) = delete;
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;

  /// False when the lock file cannot be made or the wait was cut short; why() says why.
  bool held() const { return descriptor_ >= 0; }
  const std::string& why() const { return why_; }

 private:
  IndexLock() = default;
  int descriptor_ = -1;
  std::string why_;
};

}  // namespace ferret
