#pragma once
// The arithmetic of the status dialog's progress bar, without the dialog.
//
// The bar is a text of at most kBarWidth blocks. A transfer expected to take
// steps calls advances the bar by kBarWidth / steps blocks per call: whole
// blocks are drawn, a fraction below one block is carried to the next call,
// and the fraction left over once a block is drawn is dropped. The end of the
// transfer fills the bar (kBarWidth minus the blocks drawn since the last
// end), and the bar is then emptied. An abort empties the bar at once and
// keeps the carry and the drawn count.
//
// Usage (the status dialog's showProgress(steps)):
//
//   event = one pending event;
//   if (event is a mouse press) { bar.abort(); hide(); return; }
//   bar.noteNoAbort();
//   if (steps > 0) { show(); bar.step(steps); draw(bar.blocks()); }
//   else { bar.finish(); draw(bar.blocks()); pause(kClosingPause); hide(); bar.clear(); }
//   transferAborted() == bar.transferAborted()

#include <chrono>
#include <cstdint>

namespace ferret {

/// Blocks of a full bar.
inline constexpr int kBarWidth = 26;
/// The block glyph (character 178 of the PC character set, a shaded block).
inline constexpr char32_t kBarBlockGlyph = U'\u2593';
/// How long the full bar stays up at the end of a transfer.
inline constexpr std::chrono::milliseconds kClosingPause{300};

/// The state of the status dialog's bar between calls.
class StatusProgress {
 public:
  /// A call that saw no mouse press: transferAborted becomes 1.
  void noteNoAbort() { transferAborted_ = 1; }
  /// One step of a transfer of steps steps (> 0); returns the blocks appended.
  int step(std::int16_t steps);
  /// The transfer is over: appends the blocks that make it full; returns how many.
  int finish();
  /// A mouse press: the bar is emptied and transferAborted becomes -1.
  void abort();
  /// Empties the bar (after the closing pause).
  void clear() { blocks_ = 0; }

  /// Blocks in the bar's text now.
  int blocks() const { return blocks_; }
  /// Blocks appended since the last finish.
  int drawn() const { return drawn_; }
  /// The fraction of a block owed from earlier calls.
  double carry() const { return carry_; }
  /// 0 before any call, 1 after a call without a mouse press, -1 after one with.
  std::int16_t transferAborted() const { return transferAborted_; }

 private:
  int append(int count);

  int blocks_ = 0;
  int drawn_ = 0;
  double carry_ = 0;
  std::int16_t transferAborted_ = 0;
};

}  // namespace ferret
