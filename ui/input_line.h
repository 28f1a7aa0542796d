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
// Text goes in and out as the program's 8-bit text (UTF-8 where the user
// typed it); what is shown passes through the one display conversion.

#include <functional>
#include <string>

#include <final/final.h>

namespace ferret {

/// An input line (see the top of this header).
class TInputLine : public finalcut::FLineEdit {
 public:
  /// maxLength: the most characters the line takes.
  TInputLine(finalcut::FWidget* parent, std::size_t maxLength);

  /// Sets the text as a proposal that typing replaces.
  void propose(const std::string& text);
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
};

/// Whether key inserts a character into a text (no control or special key).
bool isTextKey(finalcut::FKey key);

}  // namespace ferret
