/*
 * Extends the toolkit's line edit with a highlighted proposal, a history key and a limit counted
 * in bytes. The field holds display text, while text() maps it back to the bytes it stands for
 * through the shown_ record kept by setBytes.
 */
#include "ui/input_line.h"

#include "desktop/display_text.h"

namespace ferret {

using finalcut::FKey;

bool isTextKey(FKey key) {
  const auto code = static_cast<std::uint32_t>(key);
  // Accepts 0x20 to 0x10FFFF except 0x7f, so a space counts as text but control codes do not.
  return code >= 0x20 && code != 0x7f && code < 0x110000;
}

TInputLine::TInputLine(finalcut::FWidget* parent, std::size_t maxLength)
    : FLineEdit(parent), byteLimit_(maxLength) {
  setMaxLength(maxLength);
  unsetShadow();
}

void TInputLine::propose(const std::string& text) {
  setBytes(text);
  proposed_ = !text.empty();
  resetColors();
  redraw();
}

void TInputLine::setBytes(const std::string& text) {
  shown_ = ShownText(text);
  setText(finalcut::FString(shown_.shown()));
}

std::string TInputLine::text() const {
  return shown_.bytesFor(getText().toWString());
}

void TInputLine::endProposal() {
  if (!proposed_)
    return;
  proposed_ = false;
  resetColors();
  redraw();
}

void TInputLine::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (key == FKey::Down && openHistory) {
    openHistory();
    event->accept();
    return;
  }
  // A text key empties the field and then falls through, so the base class inserts it as the first
  // character. The deleting keys clear the whole proposal and stop here.
  if (proposed_) {
    if (isTextKey(key)) {
      setText("");
    } else if (key == FKey::Backspace || key == FKey::Erase || key == FKey::Del_char) {
      setText("");
      endProposal();
      event->accept();
      return;
    }
    // Keys that accept, leave or cancel keep the proposal; others, such as arrows, turn it into
    // ordinary text to edit.
    if (key != FKey::Enter && key != FKey::Return && key != FKey::Tab && key != FKey::Back_tab &&
        key != FKey::Escape && key != FKey::Escape_mintty)
      endProposal();
  }
  const finalcut::FString before = getText();
  const std::size_t cursor = getCursorPosition();
  FLineEdit::onKeyPress(event);
  // The toolkit's limit counts characters, but one character may need several bytes, so the size
  // is checked after the edit and an oversized result is rolled back with its cursor position.
  if (text().size() > byteLimit_) {
    setText(before);
    setCursorPosition(cursor);
    finalcut::FVTerm::getFOutput()->beep();
    redraw();
  }
}

void TInputLine::onMouseDown(finalcut::FMouseEvent* event) {
  endProposal();
  FLineEdit::onMouseDown(event);
}

void TInputLine::onFocusIn(finalcut::FFocusEvent* event) {
  FLineEdit::onFocusIn(event);
  resetColors();
}

void TInputLine::onFocusOut(finalcut::FFocusEvent* event) {
  FLineEdit::onFocusOut(event);
  resetColors();
}

void TInputLine::resetColors() {
  FLineEdit::resetColors();
  // The highlight needs both a pending proposal and the focus, so focus changes also recompute the
  // colours.
  if (proposed_ && hasFocus()) {
    const auto& colors = getColorTheme();
    setForegroundColor(colors->selected_current_element_focus_fg);
    setBackgroundColor(colors->selected_current_element_focus_bg);
  }
}

}  // namespace ferret
