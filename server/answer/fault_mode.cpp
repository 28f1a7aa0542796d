/*
 * Reads a fault option and decides, request by request, whether the fault strikes. parseFaultMode
 * turns the text into a FaultMode, which a FaultBudget keeps unchanged beside its own remaining
 * count. applies asks concerns first, which reads only the constant mode, and takes the mutex only
 * to read or spend the count that the threads share.
 */
#include "server/answer/fault_mode.h"

#include <array>
#include <charconv>

namespace ferret {
namespace {

struct FaultName {
  std::string_view name;
  FaultKind kind;
};

constexpr std::array kFaultNames{
    FaultName{"close-after-response", FaultKind::kCloseAfterResponse},
    FaultName{"stray-bytes", FaultKind::kStrayBytes},
    FaultName{"oversized", FaultKind::kOversized},
    FaultName{"zero-length", FaultKind::kZeroLength},
    FaultName{"stall", FaultKind::kStall},
    FaultName{"refuse-init", FaultKind::kRefuseInit},
    FaultName{"slow", FaultKind::kSlow},
};

// from_chars stops at the first non-digit and still reports success, so the end check is what
// refuses "5x"; a number beyond 32 bits comes back as an error.
bool parseWhole(std::string_view digits, std::uint32_t& value) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

std::optional<FaultMode> parseFaultMode(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  FaultMode mode;
  for (const FaultName& entry : kFaultNames)
    if (entry.name == name)
      mode.kind = entry.kind;
  if (mode.kind == FaultKind::kNone)
    return std::nullopt;
  if (mode.kind == FaultKind::kSlow) {
    std::uint32_t rate = 0;
    // The test for a missing colon must come first: npos + 1 wraps to 0, and the whole text would
    // be parsed as the rate.
    if (colon == std::string_view::npos || !parseWhole(text.substr(colon + 1), rate) || rate < kMinSlowRate ||
        rate > kMaxSlowRate)
      return std::nullopt;
    mode.bytesPerSecond = rate;
    return mode;
  }
  if (colon == std::string_view::npos)
    return mode;
  std::uint32_t count = 0;
  if (!parseWhole(text.substr(colon + 1), count))
    return std::nullopt;
  mode.count = count;
  return mode;
}

bool FaultBudget::concerns(RequestKind request) const {
  const bool searchLike = request == RequestKind::kSearch || request == RequestKind::kRetrieval;
  switch (mode_.kind) {
    case FaultKind::kNone:
      return false;
    case FaultKind::kCloseAfterResponse:
    case FaultKind::kStall:
      return true;
    case FaultKind::kStrayBytes:
    case FaultKind::kOversized:
    case FaultKind::kZeroLength:
    case FaultKind::kSlow:
      return searchLike;
    case FaultKind::kRefuseInit:
      return request == RequestKind::kInitialize;
  }
  return false;
}

bool FaultBudget::applies(RequestKind request) {
  if (!concerns(request))
    return false;
  const std::lock_guard lock(mutex_);
  if (!left_)
    return true;
  // Testing and decrementing under one lock keeps two threads from both spending the last one and
  // wrapping the unsigned count.
  if (*left_ == 0)
    return false;
  --*left_;
  return true;
}

}  // namespace ferret
