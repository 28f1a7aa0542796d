#pragma once
// A one-line text input with a proposed text and an optional history.
//
// While the text is "proposed" (set by the program, e.g. "*.*" or the
// previous search text, and not yet touched by the user) it is shown
// highlighted, and the first character typed replaces it; Backspace or Del
// empties it; any movement key keeps it and makes it ordinary text. With a
// history list attached (THistoryButton), Down opens the list of the texts
// entered before.
//
// Text goes in and out as the program's 8-bit text: what the program put in
// comes back byte for byte where the user left it alone, even where the
// screen had to show it differently (see desktop/shown_text.h); what the
// user typed comes back as UTF-8. A line is limited by the bytes its text
// takes: a key that would make the text longer than that is refused with a
// beep, so no text is ever cut behind the user's back.

#include <functional>
#include <string>

#include <final/final.h>

#include "desktop/shown_text.h"

namespace ferret {

/// An input line (see the top of this header).
class TInputLine : public finalcut::FLineEdit {
 public:
  /// maxLength: the most bytes (and so characters) the line's text takes.
  TInputLine(finalcut::FWidget* parent, std::size_t maxLength);

  /// Sets the text as a proposal that typing replaces.
  void propose(const std::string& text);
  /// Sets the text (8-bit, shown through the display conversion).
  void setBytes(const std::string& text);
  /// The text as the program's 8-bit text.
  std::string text() const;
  bool proposed() const { return proposed_; }

  /// Called when Down asks for the history; set by THistoryButton.
  std::function<void()> openHistory;

 private:
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onFocusIn(finalcut::FFocusEvent* event) override;
  void onFocusOut(finalcut::FFocusEvent* event) override;
  void resetColors() override;
  void endProposal();

  bool proposed_ = false;
  ShownText shown_;
  std::size_t byteLimit_ = 0;
};

/// Whether key inserts a character into a text (no control or special key).
bool isTextKey(finalcut::FKey key);

}  // namespace ferret
