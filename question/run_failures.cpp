/*
 * Builds both texts on one heading: the summary joins the failures into a single line and cuts it,
 * the list gives each failure its own line.
 */
#include "question/run_failures.h"

namespace ferret {
namespace {

// failed must not exceed total: the unsigned total - failed would wrap.
std::string heading(std::size_t failed, std::size_t total, bool stopped) {
  if (stopped)
    return "Stopped: " + std::to_string(total - failed) + " of " + std::to_string(total) + " sources answered";
  return std::to_string(failed) + " of " + std::to_string(total) + (total == 1 ? " source" : " sources") + " failed";
}

std::string cutToLine(std::string text) {
  constexpr std::string_view kEllipsis = "...";
  if (text.size() <= kMessageLineWidth)
    return text;
  // The dots count towards the width: 68 characters become 64 plus "...", which is 67 again.
  text.resize(kMessageLineWidth - kEllipsis.size());
  return text + std::string(kEllipsis);
}

}  // namespace

std::string runFailureSummary(const std::vector<RunFailure>& failures, std::size_t total, bool stopped) {
  // A stopped run gets its heading even when no source failed.
  if (failures.empty() && !stopped)
    return "";
  std::string text = heading(failures.size(), total, stopped);
  const char* separator = stopped ? "; " : ": ";
  for (const RunFailure& failure : failures) {
    text += separator + failure.name + " (" + failure.reason + ")";
    separator = ", ";
  }
  return cutToLine(std::move(text));
}

// With no failures and no stop this still returns a heading, such as "0 of 5 sources failed",
// where the summary is empty.
std::string runFailureList(const std::vector<RunFailure>& failures, std::size_t total, bool stopped) {
  std::string text = heading(failures.size(), total, stopped);
  for (const RunFailure& failure : failures)
    text += "\n" + failure.name + ": " + failure.reason;
  return text;
}

}  // namespace ferret
