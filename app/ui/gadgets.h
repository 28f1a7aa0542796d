#pragma once
// The clock and the free-memory display at the right-hand ends of the
// screen's first and last rows, lying over the menu bar and the status line.
//
// Both are one-line windows drawn in the colours of the menu bar's normal
// text. refresh (called on every idle cycle) recomputes the text and redraws
// only when it changed; the windows follow the corners when the terminal is
// resized.

#include <chrono>
#include <string>

#include <final/final.h>

namespace ferret {

/// A one-line text window pinned to a corner of the screen.
class TGadget : public finalcut::FWindow {
 public:
  TGadget(finalcut::FWidget* parent, std::size_t width, bool bottomRow);

  const std::string& text() const { return text_; }

 protected:
  /// Shows text, redrawing only when it differs; returns whether it did.
  bool showText(const std::string& text);

 private:
  void draw() override;
  void adjustSize() override;
  void place();

  std::size_t width_;
  bool bottomRow_;
  std::string text_;
};

/// The clock: "HH:MM:SS" in the last 9 columns of the top row.
class TClockGadget final : public TGadget {
 public:
  explicit TClockGadget(finalcut::FWidget* parent);
  void refresh();
};

/// The free-memory display: a 12-character right-aligned number in the
/// last 13 columns of the bottom row.
class THeapGadget final : public TGadget {
 public:
  explicit THeapGadget(finalcut::FWidget* parent);
  void refresh();

 private:
  // Reading the figures costs a few file reads; the event loop may pass
  // thousands of times a second, so they are read at most this often.
  static constexpr std::chrono::milliseconds kMeasureInterval{100};

  void measure();

  std::chrono::steady_clock::time_point lastMeasure_{};
};

}  // namespace ferret
