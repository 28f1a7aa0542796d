/*
 * Turns a text such as "stall:3" into a fault kind with an optional count, and decides request by
 * request whether that fault is to be produced. concerns() matches the kind of fault to the kind
 * of request; applies() also spends the count.
 */
#include "server/fault_mode.h"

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
};

}  // namespace

std::optional<FaultMode> parseFaultMode(std::string_view text) {
  const std::size_t colon = text.find(':');
  // Without a colon, find() returns npos and substr() takes the whole text as the name.
  const std::string_view name = text.substr(0, colon);
  FaultMode mode;
  for (const FaultName& entry : kFaultNames)
    if (entry.name == name)
      mode.kind = entry.kind;
  if (mode.kind == FaultKind::kNone)
    return std::nullopt;
  if (colon == std::string_view::npos)
    return mode;
  const std::string_view digits = text.substr(colon + 1);
  std::uint32_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // from_chars() stops at the first character that is no digit, so the end is compared too:
  // "stall:3x" and "stall:" are both refused.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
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
      return searchLike;
    case FaultKind::kRefuseInit:
      return request == RequestKind::kInitialize;
  }
  return false;
}

bool FaultBudget::applies(RequestKind request) {
  if (!concerns(request))
    return false;
  // No count means no limit. With a count of 2, two matching requests get the fault and later ones
  // do not; requests of other kinds have returned above and use up nothing.
  if (!left_)
    return true;
  if (*left_ == 0)
    return false;
  --*left_;
  return true;
}

}  // namespace ferret
