#pragma once
// The figure of the free-memory gadget.
//
// The total is the memory the program can still obtain from the system plus
// the free space inside its own heap, in bytes:
//   - obtainable: MemAvailable of /proc/meminfo (the memory the kernel can
//     hand out without swapping), lowered to the headroom left under the
//     address-space limit (RLIMIT_AS minus the current virtual size) when
//     such a limit is set;
//   - free inside the heap: mallinfo2().fordblks, the bytes of the free
//     blocks that malloc keeps for reuse.
// When /proc/meminfo cannot be read, the measure reports kNoHeapTotal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferret {

/// Total reported when nothing can be measured; shown as "     No heap".
inline constexpr std::int64_t kNoHeapTotal = -1;
/// Total reported for an inconsistent heap; shown as "Heap corrupt".
inline constexpr std::int64_t kHeapCorruptTotal = -2;
/// Width of the gadget's figure; the 13-column view leaves its last column blank.
inline constexpr std::size_t kFreeMemoryTextLength = 12;

/// The gadget's text for total: the number right-aligned in 12 characters,
/// or one of the two special texts. Totals too wide for the field show as
/// 999999999999.
std::string freeMemoryText(std::int64_t total);

/// The value of the "MemAvailable:" line of a /proc/meminfo text, in bytes.
std::optional<std::int64_t> parseMemAvailable(std::string_view meminfo);

/// The figures the total is made of.
struct MemoryFigures {
  std::optional<std::int64_t> available;      // MemAvailable, bytes
  std::optional<std::int64_t> addressSpaceHeadroom;  // RLIMIT_AS minus virtual size, when limited
  std::int64_t freeInHeap = 0;                // mallinfo2().fordblks
};

/// The total of figures (see the top of this header).
std::int64_t freeMemoryTotal(const MemoryFigures& figures);

/// The figures of this process, now.
MemoryFigures measureMemoryFigures();

/// freeMemoryTotal(measureMemoryFigures()).
std::int64_t measureFreeMemoryTotal();

}  // namespace ferret
