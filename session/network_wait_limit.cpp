/*
 * Holds the wait limit and the exchange limit for the whole process. Each setter returns the value
 * it replaced, so a caller can restore it later. Neither variable is locked, so set them before
 * threads that read them start.
 */
#include "session/network_wait_limit.h"

#include <algorithm>
#include <utility>

namespace ferret {
namespace {

std::chrono::milliseconds currentLimit = kDefaultNetworkWaitLimit;
std::chrono::milliseconds currentExchangeLimit = kDefaultExchangeTimeLimit;

}  // namespace

std::chrono::milliseconds networkWaitLimit() {
  return currentLimit;
}

std::chrono::milliseconds setNetworkWaitLimit(std::chrono::milliseconds limit) {
  return std::exchange(currentLimit, std::max(limit, std::chrono::milliseconds{1}));
}

std::chrono::milliseconds exchangeTimeLimit() {
  return currentExchangeLimit;
}

std::chrono::milliseconds setExchangeTimeLimit(std::chrono::milliseconds limit) {
  return std::exchange(currentExchangeLimit, std::max(limit, std::chrono::milliseconds{1}));
}

}  // namespace ferret
