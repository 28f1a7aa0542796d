#pragma once
// Deliberate misbehaviour for testing clients: --fault MODE[:COUNT].
//
//   close-after-response  close the connection after each response, the
//                         initialization's included
//   stray-bytes           write kStrayBytesText (no '0' among them) before the
//                         header of each search and retrieval response
//   oversized             announce and send a kOversizedBody-byte body (the
//                         real response, padded with zero bytes) for each
//                         search and retrieval response
//   zero-length           send a header announcing 0 body bytes, and no body,
//                         for each search and retrieval request
//   stall                 accept connections and never answer anything
//   refuse-init           answer initialization with result false
//   slow:BYTES_PER_SECOND send each search and retrieval response at that
//                         rate (send_pace.h), so a client's transfer can be
//                         watched and aborted; the number is a rate, not a
//                         count
//
// COUNT limits the fault to the first COUNT responses it applies to, counted
// over the whole server; after that the server behaves normally. Without a
// count the fault applies to every one. What a mode applies to, and so what
// it counts: search and retrieval responses for stray-bytes, oversized and
// zero-length; initialization responses for refuse-init; every response,
// initialization included, for close-after-response; every request for
// stall.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "server/answer/request_summary.h"

namespace ferret {

inline constexpr std::string_view kStrayBytesText = "xyz\r\n";
inline constexpr std::int32_t kOversizedBody = 30000;

enum class FaultKind { kNone, kCloseAfterResponse, kStrayBytes, kOversized, kZeroLength, kStall, kRefuseInit,
                       kSlow };

/// Fastest and slowest rate of the slow fault.
inline constexpr std::uint32_t kMinSlowRate = 1;
inline constexpr std::uint32_t kMaxSlowRate = 100'000'000;

/// A fault and how many times to apply it (nullopt: always).
struct FaultMode {
  FaultKind kind = FaultKind::kNone;
  std::optional<std::uint32_t> count;
  std::uint32_t bytesPerSecond = 0;  // the slow fault's rate
};

/// Parses MODE[:COUNT]; nullopt for an unknown mode or a bad count.
std::optional<FaultMode> parseFaultMode(std::string_view text);

/// The server-wide count of faults still to apply; safe to use from several threads.
class FaultBudget {
 public:
  explicit FaultBudget(FaultMode mode) : mode_(mode), left_(mode.count) {}

  FaultKind kind() const { return mode_.kind; }
  std::uint32_t bytesPerSecond() const { return mode_.bytesPerSecond; }
  /// True when the fault applies to the response to a request of that
  /// kind; uses up one of the count when it does.
  bool applies(RequestKind request);

 private:
  bool concerns(RequestKind request) const;

  const FaultMode mode_;
  std::mutex mutex_;
  std::optional<std::uint32_t> left_;
};

}  // namespace ferret
