/*
 * One thread waits on wake_ until request() or the destructor sets a flag under mutex_, then
 * refreshes with the mutex released, so request() need not wait for the work. pending_ is cleared
 * before the refresh starts, so requests that come during it lead to one more run.
 */
#include "server/answer/background_refresh.h"

#include <utility>

namespace ferret {

BackgroundRefresh::BackgroundRefresh(ServedDatabases& databases, LoadReport report)
    : databases_(databases), report_(std::move(report)), thread_([this] { run(); }) {}

BackgroundRefresh::~BackgroundRefresh() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundRefresh::request() {
  {
    const std::lock_guard lock(mutex_);
    pending_ = true;
  }
  wake_.notify_one();
}

bool BackgroundRefresh::ending() const {
  const std::lock_guard lock(mutex_);
  return ending_;
}

void BackgroundRefresh::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return pending_ || ending_; });
      if (ending_)
        return;
      pending_ = false;
    }
    if (report_)
      report_("bringing the databases up to date");
    // The stop check reads ending_ under the mutex, which must therefore be free here.
    const bool updated = databases_.refresh(report_, [this] { return ending(); });
    if (report_)  // the searchers use what was updated from their next request
      report_(updated ? "the databases are up to date" : "the databases are not all up to date (see above)");
  }
}

}  // namespace ferret
