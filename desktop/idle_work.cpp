#include "desktop/idle_work.h"

#include <utility>

namespace ferret {
namespace {

std::function<void()>& idleWork() {
  static std::function<void()> work;
  return work;
}

}  // namespace

void runIdleWork() {
  if (const std::function<void()>& work = idleWork())
    work();
}

std::function<void()> setIdleWorkHandler(std::function<void()> handler) {
  return std::exchange(idleWork(), std::move(handler));
}

}  // namespace ferret
