#pragma once
// What a run of a question says about the sources that gave no answer.
//
// The message line gets one summary, cut to the line with "..." at its end:
//   "2 of 5 sources failed: weather (connection refused), slow (no answer in 30 s)"
//   "Stopped: 3 of 5 sources answered; d (stopped), e (stopped)"
// and the whole list (one "name: reason" line per source) is kept for the
// box that shows it when the user clicks the message line or presses F9.

#include <cstddef>
#include <string>
#include <vector>

namespace ferret {

/// Cells of the question window's message line.
inline constexpr std::size_t kMessageLineWidth = 67;

/// The title of the box with the full list.
inline constexpr const char* kRunFailuresTitle = "Sources without an answer";

/// One source that gave no answer.
struct RunFailure {
  std::string name;
  std::string reason;
  bool operator==(const RunFailure&) const = default;
};

/// The message-line summary of a run of total sources (empty when nothing failed).
std::string runFailureSummary(const std::vector<RunFailure>& failures, std::size_t total, bool stopped);

/// The full list for the box: a first line as the summary's (uncut), then
/// one "name: reason" line per failure.
std::string runFailureList(const std::vector<RunFailure>& failures, std::size_t total, bool stopped);

}  // namespace ferret
