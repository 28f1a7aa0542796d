/*
 * Asks a modal Yes/No question whose focus starts on No, and builds the overwrite check on top of
 * it. The text is first broken to the screen's width, then shown, and any result other than Yes
 * counts as no.
 */
#include "ui/confirm_box.h"

#include <final/final.h>

#include "desktop/display_text.h"
#include "desktop/file_dialog_paths.h"
#include "desktop/message_lines.h"
#include "ui/modal_dialog.h"

namespace ferret {
namespace {

using finalcut::FMessageBox;

/// The toolkit's box with the focus on its No button, which Enter presses.
class TNoDefaultBox final : public FMessageBox {
 public:
  TNoDefaultBox(std::string_view boxTitle, std::string_view question)
      : FMessageBox(finalcut::FString(toDisplayText(boxTitle)),
                    finalcut::FString(toDisplayText(question, LineBreaks::kKeep)), ButtonType::Yes, ButtonType::No,
                    ButtonType::Reject, dialogParent()) {
    // The base class has created the buttons by now, so they are found among the children by type
    // and label.
    for (auto* child : getChildren()) {
      auto* candidate = dynamic_cast<finalcut::FButton*>(child);
      if (candidate != nullptr && isNoButton(*candidate))
        candidate->setFocus();
    }
  }

 private:
  static bool isNoButton(const finalcut::FButton& button) {
    finalcut::FString text = button.getText();
    // The label may carry a hotkey marker: "&No" has to match as "No".
    return text.replace("&", "") == "No";
  }
};

// text broken into lines that keep the box inside the screen.
std::string fittingText(const finalcut::FWidget& parent, std::string_view text) {
  return fitMessageToScreen(text, parent.getDesktopWidth());
}

}  // namespace

bool askYesNoDefaultNo(std::string_view title, std::string_view text) {
  // Without a parent window nothing can be asked, which counts as a refusal.
  if (dialogParent() == nullptr)
    return false;
  TNoDefaultBox box(title, fittingText(*dialogParent(), text));
  const bool yes = box.exec() == FMessageBox::ButtonType::Yes;
  restoreTextCursor();
  return yes;
}

bool confirmReplacing(const std::string& path) {
  const std::optional<std::string> question = replaceQuestion(path);
  // No question means nothing would be replaced, so the box is skipped and the answer is true.
  return !question || askYesNoDefaultNo("Confirm", *question);
}

}  // namespace ferret
