/*
 * Measures how many bytes the process can still obtain and formats the figure for a fixed field.
 * Measuring gathers the figures from the kernel and malloc, freeMemoryTotal combines them without
 * a system call, and freeMemoryText turns the result, or a negative marker value, into text.
 */
#include "app/free_memory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ferret {
namespace {

// Twelve nines: the largest number that still fits the twelve columns.
constexpr std::int64_t kLargestShown = 999999999999;
constexpr std::string_view kMemAvailableKey = "MemAvailable:";

// The virtual size of this process in bytes, from /proc/self/statm (pages).
std::optional<std::int64_t> virtualSize() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  if (!(statm >> pages))
    return std::nullopt;
  const long pageSize = sysconf(_SC_PAGESIZE);
  return static_cast<std::int64_t>(pages) * (pageSize > 0 ? pageSize : 4096);
}

std::optional<std::int64_t> addressSpaceHeadroom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::nullopt;
  const std::optional<std::int64_t> used = virtualSize();
  if (!used)
    return std::nullopt;
  // rlim_t is unsigned, so a limit above INT64_MAX is lowered first; the cast would otherwise make
  // it negative.
  const auto cap = static_cast<std::int64_t>(std::min<rlim_t>(limit.rlim_cur, INT64_MAX));
  // The process can already be larger than a limit that was lowered later; the headroom is then
  // zero, not negative.
  return std::max<std::int64_t>(0, cap - *used);
}

std::optional<std::int64_t> memAvailable() {
  std::ifstream meminfo("/proc/meminfo");
  if (!meminfo)
    return std::nullopt;
  std::ostringstream text;
  text << meminfo.rdbuf();
  return parseMemAvailable(text.str());
}

}  // namespace

std::string freeMemoryText(std::int64_t total) {
  // Both marker values are negative and must be tested before the clamp below, which would show
  // them as 0.
  if (total == kNoHeapTotal)
    return "     No heap";
  if (total == kHeapCorruptTotal)
    return "Heap corrupt";
  char text[32];
  std::snprintf(text, sizeof text, "%12lld", static_cast<long long>(std::clamp<std::int64_t>(total, 0, kLargestShown)));
  return text;
}

std::optional<std::int64_t> parseMemAvailable(std::string_view meminfo) {
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos)
      end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kMemAvailableKey))
      continue;
    line.remove_prefix(kMemAvailableKey.size());
    const std::size_t digits = line.find_first_not_of(' ');
    if (digits == std::string_view::npos)
      return std::nullopt;
    std::int64_t kilobytes = 0;
    const auto [rest, error] = std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
    // The upper bound keeps the multiplication by 1024 from overflowing. Reading stops at the
    // blank before the unit, so "MemAvailable:  2048 kB" gives 2048 and then 2097152 bytes.
    if (error != std::errc() || kilobytes < 0 || kilobytes > INT64_MAX / 1024)
      return std::nullopt;
    return kilobytes * 1024;  // the kernel writes the figure in kB
  }
  return std::nullopt;
}

std::int64_t freeMemoryTotal(const MemoryFigures& figures) {
  if (!figures.available)
    return kNoHeapTotal;
  std::int64_t obtainable = *figures.available;
  // The headroom can only lower the figure. Free heap blocks are added afterwards because they
  // already count in the virtual size: available 8000, headroom 3000 and 500 free in the heap give
  // 3500.
  if (figures.addressSpaceHeadroom)
    obtainable = std::min(obtainable, *figures.addressSpaceHeadroom);
  return obtainable + std::max<std::int64_t>(0, figures.freeInHeap);
}

MemoryFigures measureMemoryFigures() {
  MemoryFigures figures;
  figures.available = memAvailable();
  figures.addressSpaceHeadroom = addressSpaceHeadroom();
  figures.freeInHeap = static_cast<std::int64_t>(mallinfo2().fordblks);
  return figures;
}

std::int64_t measureFreeMemoryTotal() {
  return freeMemoryTotal(measureMemoryFigures());
}

}  // namespace ferret
