#pragma once
// How the receive loop reports a transfer's progress and learns of an abort.
//
// The user interface puts a ProgressDisplay in the session (the status dialog
// of the question workspace, or a bar on standard error in the command-line
// tool). While the session's progressActive is set, the receive loop calls
// showProgress(steps) before each 512-byte block read, steps being the number
// of calls the whole transfer is expected to take, and reads
// transferAborted() right after each call: -1 stops the transfer. At the end
// of a retrieval, whatever its outcome, showProgress(-1) finishes the display.

#include <cstdint>

namespace ferret {

/// transferAborted() value after a call that saw the user ask to stop.
inline constexpr std::int16_t kTransferAbortRequested = -1;
/// transferAborted() value after a call that saw no such request.
inline constexpr std::int16_t kTransferContinues = 1;

/// A display of transfer progress that the user may interrupt.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  /// steps > 0: one step of a transfer of steps steps; steps <= 0: the transfer is over.
  virtual void showProgress(std::int16_t steps) = 0;
  /// 0 before any call, 1 after a call without an abort request, -1 after one with.
  virtual std::int16_t transferAborted() const = 0;
  /// Called while the transfer waits for the next piece (at least every
  /// 40 ms): looks for the user's abort as showProgress does, without a
  /// step. True when the user asked to stop (transferAborted() is -1 then).
  virtual bool pollAbort() { return false; }
};

}  // namespace ferret
