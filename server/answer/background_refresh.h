#pragma once
// Bringing the served databases up to date on a thread of its own, so that
// the loop and its workers go on answering (from the index as it was) while
// a refresh after SIGHUP reads the changed files. Requests that arrive
// while a refresh runs are folded into one more run after it.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "server/answer/database.h"

namespace ferret {

class BackgroundRefresh {
 public:
  /// Refreshes databases on request, reporting to report.
  BackgroundRefresh(ServedDatabases& databases, LoadReport report);
  /// Cuts a refresh under way short (what it did is kept) and waits for it.
  ~BackgroundRefresh();
  BackgroundRefresh(const BackgroundRefresh&) = delete;
  BackgroundRefresh& operator=(const BackgroundRefresh&) = delete;

  /// Asks for a refresh; returns at once.
  void request();

 private:
  void run();
  bool ending() const;

  ServedDatabases& databases_;
  LoadReport report_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace ferret
